// The program panel end to end: the real program in its own X server, the
// operator's clicks and keys through XTEST, program files on disk and the
// listing read back from the screen.

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness.h"
#include "screenPlaces.h"

namespace {

using harness::fileExists;
using harness::readFile;
using harness::waitUntil;
using harness::writeFile;
namespace spots = harness::spots;

// The listing: rows 24 pixels high from x 1063, the bottom row first.
constexpr int listingRowY[9] = {402, 378, 354, 330, 306, 282, 258, 234, 210};
constexpr int listingX = 1063;
constexpr int rowHeight = 24;

// How long the program may take to show the effect of an input.
constexpr int reactionMs = 5000;

const std::string readingError = "Error opening file for reading.\n";
const std::string appendingError = "Error opening file for appending.\n";
const std::string nameError = "Error: A program name cannot contain / or \\.\n";

bool isBlack(const harness::Pixel& p) { return p == harness::Pixel{0, 0, 0}; }

// The glyphs drawn in a listing row, as runs of columns that hold black:
// enough to tell apart lines of different lengths made of '8's.
int glyphsInRow(const harness::Screenshot& shot, int row)
{
    int glyphs = 0;
    bool inGlyph = false;
    for (int x = listingX; x < shot.width(); ++x) {
        bool black = false;
        for (int y = listingRowY[row]; y < listingRowY[row] + rowHeight && !black; ++y) black = isBlack(shot.at(x, y));
        if (black && !inGlyph) ++glyphs;
        inGlyph = black;
    }
    return glyphs;
}

std::string describe(const std::vector<int>& rows)
{
    std::string text;
    for (int glyphs : rows) text += std::to_string(glyphs) + " ";
    return text;
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

std::vector<std::string> folderEntries(const std::string& path)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Lines of 1, 2, ... count '8's, half of them ended by LF alone.
std::string linesOfEights(int count)
{
    std::string bytes;
    for (int length = 1; length <= count; ++length) bytes += std::string(length, '8') + (length % 2 ? "\r\n" : "\n");
    return bytes;
}

// One run of the program with the arm's controller on its port and the
// window focused.
class ProgramPanelTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.start()) << session.errors(); }

    void TearDown() override { EXPECT_TRUE(session.quit()); }

    // Waits until the file holds exactly bytes.
    bool fileHolds(const std::string& path, const std::string& bytes) const
    {
        return waitUntil([&] { return fileExists(path) && readFile(path) == bytes; }, reactionMs);
    }

    std::vector<int> listing() const
    {
        const harness::Screenshot shot = session.screenshot();
        std::vector<int> rows;
        for (int row = 0; row < 9; ++row) rows.push_back(glyphsInRow(shot, row));
        return rows;
    }

    // Where black is drawn between the panels' frames below the buttons: the
    // leftmost column, the top row and the bottom row.
    std::vector<int> listingInk() const
    {
        const harness::Screenshot shot = session.screenshot();
        std::vector<int> ink{shot.width(), shot.height(), -1};
        for (int y = 190; y < 428; ++y)
            for (int x = 1058; x < shot.width(); ++x)
                if (isBlack(shot.at(x, y))) ink = {std::min(ink[0], x), std::min(ink[1], y), std::max(ink[2], y)};
        return ink;
    }

    // Waits until the listing's rows, bottom first, show lines of these lengths.
    void expectListing(const std::vector<int>& rows) const
    {
        std::vector<int> shown;
        EXPECT_TRUE(waitUntil([&] { return (shown = listing()) == rows; }, reactionMs))
            << "expected " << describe(rows) << "shown " << describe(shown);
    }

    bool nameBoxEmpty() const
    {
        const harness::Screenshot shot = session.screenshot();
        // Inside the grey face, clear of the black border.
        for (int y = 35; y < 65; ++y)
            for (int x = 1065; x < 1268; ++x)
                if (isBlack(shot.at(x, y))) return false;
        return true;
    }

    harness::AppSession session;
};

TEST_F(ProgramPanelTest, AddRecordsTheTypedPoseAndRemoveDropsTheLastLine)
{
    session.op.keysAt(spots::nameBox, "pose");
    session.op.click(spots::load);
    // The start pose: empty boxes read as 0, the gripper box holds 160.
    session.op.click(spots::add);
    const std::string path = session.programFile("pose");
    ASSERT_TRUE(fileHolds(path, "360 000 000 160\r\n"));

    session.op.keysAt(spots::baseBox, "12");
    session.op.keysAt(spots::shoulderBox, "45");
    session.op.keysAt(spots::elbowBox, "7");
    session.op.click(spots::add);
    ASSERT_TRUE(fileHolds(path, "360 000 000 160\r\n372 045 007 160\r\n"));

    // A base of 640 or more gives a four-digit first field.
    session.op.keysAt(spots::baseBox, "\b\b640");
    session.op.keysAt(spots::gripperBox, "\b\b\b5");
    session.op.click(spots::add);
    ASSERT_TRUE(fileHolds(path, "360 000 000 160\r\n372 045 007 160\r\n1000 045 007 005\r\n"));

    session.op.click(spots::remove);
    ASSERT_TRUE(fileHolds(path, "360 000 000 160\r\n372 045 007 160\r\n"));

    // Play hands the file to playback, which sends its lines without spaces.
    session.op.click(spots::play);
    for (const std::string command : {"360000000160", "372045007160"}) {
        EXPECT_EQ(session.arm.receive(12, reactionMs), command);
        // The first answer to a line is read apart from the wait for "done".
        session.arm.send("moving");
        harness::sleepMs(300);
        session.arm.send("done");
    }

    session.op.click(spots::remove);
    session.op.click(spots::remove);
    EXPECT_TRUE(fileHolds(path, ""));

    // Until the first Add created the file, the listing could not read it;
    // nothing else went wrong.
    const std::string reported = session.errors();
    EXPECT_EQ(occurrences(reported, readingError) * readingError.size(), reported.size()) << reported;
}

TEST_F(ProgramPanelTest, ListingShowsTheFileOnDiskAndScrolls)
{
    const std::string path = session.programFile("eights");
    writeFile(path, linesOfEights(12));
    session.op.keysAt(spots::nameBox, "eights");
    session.op.click(spots::load);
    // The file's last line at the bottom, older ones above it.
    expectListing({12, 11, 10, 9, 8, 7, 6, 5, 4});
    // Text from x 1063, the top row at y 210 and the bottom one at 402, at a
    // size (24) that inks an '8' from 2 to 18 pixels below the text's top.
    EXPECT_EQ(listingInk(), (std::vector<int>{1063, 210 + 2, 402 + 18}));

    // Another program's change shows at once.
    writeFile(path, linesOfEights(13));
    expectListing({13, 12, 11, 10, 9, 8, 7, 6, 5});

    session.op.pressKey("Up");
    expectListing({12, 11, 10, 9, 8, 7, 6, 5, 4});
    session.op.pressKey("Down");
    session.op.pressKey("Down");
    session.op.pressKey("Down");
    expectListing({0, 0, 13, 12, 11, 10, 9, 8, 7});

    // Save unloads the program and empties the name box; the file stays.
    session.op.click(spots::save);
    expectListing({0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(nameBoxEmpty());
    EXPECT_EQ(readFile(path), linesOfEights(13));

    // The scroll position carries over to the next program.
    writeFile(session.programFile("short"), linesOfEights(3));
    session.op.keysAt(spots::nameBox, "short");
    session.op.click(spots::load);
    expectListing({0, 0, 3, 2, 1, 0, 0, 0, 0});
    EXPECT_EQ(session.errors(), "");
}

TEST_F(ProgramPanelTest, AddAndRemoveWithoutAProgramReportAndCreateNothing)
{
    session.op.click(spots::add);
    EXPECT_TRUE(waitUntil([&] { return session.errors() == appendingError; }, reactionMs)) << session.errors();
    session.op.click(spots::remove);
    EXPECT_TRUE(waitUntil([&] { return session.errors() == appendingError + readingError; }, reactionMs))
        << session.errors();

    // After Save the panel is back to no program loaded.
    const std::string path = session.programFile("kept");
    writeFile(path, "");
    session.op.keysAt(spots::nameBox, "kept");
    session.op.click(spots::load);
    session.op.click(spots::add);
    ASSERT_TRUE(fileHolds(path, "360 000 000 160\r\n"));
    session.op.click(spots::save);
    session.op.click(spots::add);
    EXPECT_TRUE(waitUntil(
        [&] { return session.errors() == appendingError + readingError + appendingError; }, reactionMs))
        << session.errors();

    EXPECT_EQ(readFile(path), "360 000 000 160\r\n");
    EXPECT_EQ(folderEntries(session.programsDir()), std::vector<std::string>{"kept.txt"});
    EXPECT_EQ(folderEntries(session.runDir()), std::vector<std::string>{"arm-port"});
}

TEST_F(ProgramPanelTest, NameBoxTakesNineCharactersAndRefusesPathSeparators)
{
    // Typed while the pointer is elsewhere, the letters reach no box.
    session.op.keysAt(spots::nowhere, "zz");
    session.op.keysAt(spots::nameBox, "abcdefghijk");
    session.op.click(spots::load);
    session.op.click(spots::add);
    const std::string path = session.programFile("abcdefghi");
    ASSERT_TRUE(fileHolds(path, "360 000 000 160\r\n"));

    // A name with a separator leaves the loaded program as it was.
    session.op.keysAt(spots::nameBox, std::string(9, '\b') + "x/y");
    session.op.click(spots::load);
    EXPECT_TRUE(waitUntil([&] { return occurrences(session.errors(), nameError) == 1; }, reactionMs))
        << session.errors();
    session.op.click(spots::add);
    ASSERT_TRUE(fileHolds(path, "360 000 000 160\r\n360 000 000 160\r\n"));

    session.op.keysAt(spots::nameBox, "\b\b\b..\\y");
    session.op.click(spots::load);
    EXPECT_TRUE(waitUntil([&] { return occurrences(session.errors(), nameError) == 2; }, reactionMs))
        << session.errors();
    session.op.click(spots::remove);
    EXPECT_TRUE(fileHolds(path, "360 000 000 160\r\n"));

    EXPECT_EQ(folderEntries(session.programsDir()), std::vector<std::string>{"abcdefghi.txt"});
    EXPECT_EQ(folderEntries(session.dir.path()), (std::vector<std::string>{"Programs", "run"}));
}

}  // namespace
