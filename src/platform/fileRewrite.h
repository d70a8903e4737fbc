#pragma once

// Rewrites a file through a new file beside it that then takes the old one's
// place, so that a failure at any step leaves the old file whole.  The
// rewrite keeps what rewriting the file in place would keep: a file that may
// not be written is refused, a link stays a link and its target is
// rewritten, and the file keeps its permissions.  The new file reaches the
// device before it takes the old one's place, so a power cut right after a
// rewrite cannot leave an empty file behind.

#include <string>

enum class RewriteResult {
    rewritten,
    // The file does not exist or may not be written, or the new file could not be made.
    cannotOpenForWriting,
    // The new file could not be written, flushed or closed; it was removed.
    writeFailed,
    // The new file could not take the old one's place; it was removed.
    replaceFailed,
};

RewriteResult rewriteFile(const std::string& filename, const std::string& contents);
