#include "programFile.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>

#include "platform/fileRewrite.h"

namespace {

// Files are read in pieces of at most this size: large enough for few system
// calls, small enough to stay in the processor's cache while they are scanned.
constexpr std::size_t maxPieceSize = 64 * 1024;

// The number of LFs in [begin, end).  Sixteen 8-bit tallies side by side let
// the compiler count with vector instructions; they are summed up before any
// of them can overflow.
std::size_t countLineEnds(const char* begin, const char* end)
{
    constexpr std::size_t lanes = 16;
    constexpr std::size_t maxRows = UINT8_MAX;
    std::size_t count = 0;
    while (static_cast<std::size_t>(end - begin) >= lanes) {
        const std::size_t rows = std::min(maxRows, static_cast<std::size_t>(end - begin) / lanes);
        std::uint8_t perLane[lanes] = {};
        for (std::size_t row = 0; row < rows; ++row, begin += lanes)
            for (std::size_t lane = 0; lane < lanes; ++lane) perLane[lane] += begin[lane] == '\n';
        for (const std::uint8_t tally : perLane) count += tally;
    }
    return count + static_cast<std::size_t>(std::count(begin, end, '\n'));
}

// The remaining-th LF (remaining >= 1) before end, searching back to begin;
// nullptr when there are fewer, after taking the ones passed off remaining.
// Blocks without the wanted LF are skipped by counting.
const char* findLineEndBackward(const char* begin, const char* end, std::size_t& remaining)
{
    constexpr std::ptrdiff_t blockSize = 256;
    while (end > begin) {
        const char* blockBegin = end - std::min(blockSize, end - begin);
        const std::size_t found = countLineEnds(blockBegin, end);
        if (found >= remaining) {
            for (const char* byte = end - 1;; --byte)
                if (*byte == '\n' && --remaining == 0) return byte;
        }
        remaining -= found;
        end = blockBegin;
    }
    return nullptr;
}

// Reads length bytes from position begin; false unless all of them came.
bool readAt(std::istream& file, std::streamoff begin, std::streamoff length, char* buffer)
{
    file.clear();
    file.seekg(begin);
    file.read(buffer, length);
    return file.gcount() == length;
}

// Searches a file backwards from its end for LFs.  The file's last piece is
// kept, since the lines most often wanted lie in it; earlier pieces are read,
// scanned and dropped, each larger than the one after it.
class BackwardSearch {
public:
    BackwardSearch(std::istream& file, std::streamoff size)
        : file(file),
          tailBegin(std::max<std::streamoff>(0, size - firstPieceSize)),
          tail(static_cast<std::size_t>(size - tailBegin), '\0')
    {
        tailRead = readAt(file, tailBegin, size - tailBegin, &tail[0]);
    }

    bool ready() const { return tailRead; }
    char lastByte() const { return tail.back(); }

    // The position of the count-th LF (count >= 1) before position from; -1
    // when the file has fewer or they cannot be read.
    std::streamoff findLineEndBefore(std::streamoff from, std::size_t count)
    {
        if (from > tailBegin) {
            if (const char* found = findLineEndBackward(tail.data(), tail.data() + (from - tailBegin), count))
                return tailBegin + (found - tail.data());
            from = tailBegin;
        }
        std::streamoff pieceSize = firstPieceSize;
        while (from > 0) {
            pieceSize = std::min(2 * pieceSize, static_cast<std::streamoff>(maxPieceSize));
            const std::streamoff begin = std::max<std::streamoff>(0, from - pieceSize);
            if (!piece) piece.reset(new char[maxPieceSize]);
            if (!readAt(file, begin, from - begin, piece.get())) return -1;
            if (const char* found = findLineEndBackward(piece.get(), piece.get() + (from - begin), count))
                return begin + (found - piece.get());
            from = begin;
        }
        return -1;
    }

    // The bytes from position begin to position end; false when they cannot be read.
    bool copy(std::streamoff begin, std::streamoff end, std::string& bytes)
    {
        if (begin >= tailBegin) {
            bytes.assign(tail, static_cast<std::size_t>(begin - tailBegin), static_cast<std::size_t>(end - begin));
            return true;
        }
        bytes.resize(static_cast<std::size_t>(end - begin));
        return readAt(file, begin, end - begin, &bytes[0]);
    }

private:
    // Enough for the listing's last lines in one small read.
    static constexpr std::streamoff firstPieceSize = 4 * 1024;

    std::istream& file;
    const std::streamoff tailBegin;
    std::string tail;
    bool tailRead = false;
    std::unique_ptr<char[]> piece;
};

// Reads the file from its position to its end, handing on one piece at a time.
template <typename UsePiece>
void readPieces(std::istream& file, UsePiece usePiece)
{
    const std::unique_ptr<char[]> piece(new char[maxPieceSize]);
    while (file.read(piece.get(), maxPieceSize) || file.gcount() > 0)
        usePiece(piece.get(), static_cast<std::size_t>(file.gcount()));
}

// The length of a line's text, given the bytes up to its LF: a CR right
// before the LF belongs to the line end.
std::size_t textLength(const char* line, std::size_t lengthToLineFeed)
{
    return lengthToLineFeed > 0 && line[lengthToLineFeed - 1] == '\r' ? lengthToLineFeed - 1 : lengthToLineFeed;
}

}  // namespace

int countLines(std::istream& file)
{
    std::size_t lineEnds = 0;
    // An empty file ends as if right after a line end: it has no last line.
    char lastByte = '\n';
    readPieces(file, [&](const char* piece, std::size_t length) {
        lineEnds += countLineEnds(piece, piece + length);
        lastByte = piece[length - 1];
    });
    const std::size_t lines = lineEnds + (lastByte != '\n' ? 1 : 0);
    return static_cast<int>(std::min<std::size_t>(lines, INT_MAX));
}

std::string lineAtFromEnd(std::istream& file, int lineFromEnd)
{
    const std::streamoff size = file.seekg(0, std::ios::end).tellg();
    // Every line takes at least one byte, so no file has more lines than bytes.
    if (lineFromEnd < 0 || size <= 0 || lineFromEnd >= size) return "";

    BackwardSearch search(file, size);
    if (!search.ready()) return "";
    // Nothing after the final line end is a line.
    const std::streamoff lastLineEnd = search.lastByte() == '\n' ? size - 1 : size;
    const std::streamoff end =
        lineFromEnd == 0 ? lastLineEnd : search.findLineEndBefore(lastLineEnd, static_cast<std::size_t>(lineFromEnd));
    if (end < 0) return "";
    // No LF before the line makes it the file's first, starting at 0.
    const std::streamoff begin = search.findLineEndBefore(end, 1) + 1;

    std::string line;
    if (!search.copy(begin, end, line)) return "";
    const bool endsWithLineFeed = end < size;
    if (endsWithLineFeed) line.resize(textLength(line.data(), line.size()));
    return line;
}

std::string allButLastLine(std::istream& file)
{
    std::string bytes;
    readPieces(file, [&](const char* piece, std::size_t length) { bytes.append(piece, length); });

    const char* const first = bytes.data();
    const char* const lastLineEnd = first + bytes.size() - (!bytes.empty() && bytes.back() == '\n' ? 1 : 0);
    std::size_t wantedLineFeeds = 1;
    const char* const lineFeedBeforeLastLine = findLineEndBackward(first, lastLineEnd, wantedLineFeeds);
    const char* const keptEnd = lineFeedBeforeLastLine ? lineFeedBeforeLastLine + 1 : first;

    std::string kept;
    for (const char* line = first; line < keptEnd;) {
        const char* lineFeed = static_cast<const char*>(std::memchr(line, '\n', keptEnd - line));
        kept.append(line, textLength(line, static_cast<std::size_t>(lineFeed - line))).append(lineEnd);
        line = lineFeed + 1;
    }
    return kept;
}

void replaceFile(const std::string& filename, const std::string& contents)
{
    switch (rewriteFile(filename, contents)) {
    case RewriteResult::rewritten: break;
    case RewriteResult::cannotOpenForWriting: std::cerr << "Error opening file for writing." << std::endl; break;
    case RewriteResult::writeFailed: std::cerr << "Error writing file; it was left unchanged." << std::endl; break;
    case RewriteResult::replaceFailed: std::cerr << "Error replacing file; it was left unchanged." << std::endl; break;
    case RewriteResult::writeFailedInPlace: std::cerr << "Error writing file; it may be incomplete." << std::endl; break;
    }
}
