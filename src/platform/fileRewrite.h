#pragma once

// Rewrites a file through a new file beside it that then takes the old one's
// place, so that a failure at any step leaves the old file whole.  A file that
// may not be written is refused, and so is anything that is no regular file
// (a device, say); a link stays a link and its target is rewritten; the file
// keeps its permission bits.  The new file is made under a name that no file
// has (NAME plus a part of its own), chosen as it is made: nothing else is
// written through or deleted, and two rewrites of one file at the same time
// each keep their own new file, the later one winning whole.  The new file
// reaches the device before it takes the old one's place, so a power cut
// right after a rewrite cannot leave an empty file behind.
//
// What the new file does not keep: further hard links to the old file (they
// go on naming the old contents), its owner and group (the new file belongs to
// whoever rewrites it), its extended attributes, and on Windows its file
// attributes such as hidden.
//
// On Windows, the name is read in the ANSI code page, as the A functions read
// it, and everything after works on the wide final path, which takes any
// script and any length.  Where the final path cannot be had (a volume that
// the mount manager does not know), the file is written over in place through
// the handle that followed its name, which keeps a link a link; contents
// longer than the file are refused there, since that write could not be
// undone.  A file that another program holds open for a moment (a virus
// scanner, an indexer, another Halvex reading its listing) cannot be opened
// for writing, replaced or deleted while it is held; each of these is tried
// again for about a second.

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
    // Written over in place, the file could not be written whole.
    writeFailedInPlace,
};

RewriteResult rewriteFile(const std::string& filename, const std::string& contents);
