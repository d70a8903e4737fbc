#pragma once

// Rewrites a file through a new file beside it that then takes the old one's
// place, so that a failure at any step leaves the old file whole.  A file that
// may not be written is refused; a link stays a link and its target is
// rewritten; the file keeps its permission bits.  A file or link left at the
// new file's name (NAME.tmp) is removed first and the new file made afresh.
// The new file reaches the device before it takes the old one's place, so a
// power cut right after a rewrite cannot leave an empty file behind.
//
// What the new file does not keep: further hard links to the old file (they
// go on naming the old contents), its owner and group (the new file belongs to
// whoever rewrites it), its extended attributes, and on Windows its file
// attributes such as hidden.
//
// On Windows, a file that another program holds open for a moment (a virus
// scanner, an indexer, another Halvex reading its listing) cannot be replaced
// while it is open; the replacement is tried again for about a second.  Under
// Wine, a Unix link at the new file's name is left alone and the rewrite
// refused, since Wine would delete the file it points to.

#include <string>

enum class RewriteResult {
    rewritten,
    // The file does not exist, its name cannot be resolved, it may not be
    // written, or the new file could not be made.
    cannotOpenForWriting,
    // The new file could not be written, flushed or closed; it was removed.
    writeFailed,
    // The new file could not take the old one's place; it was removed.
    replaceFailed,
};

RewriteResult rewriteFile(const std::string& filename, const std::string& contents);
