#pragma once
// Files written whole or not at all, without harm to what the path already names.
//
// What the path names decides how it is written:
// - A regular file, or nothing yet: the bytes go to a temporary file in the same folder,
//   which is flushed to the disk and put in the path's place only when it is complete.
//   Where the file system allows, the temporary file has no name (O_TMPFILE) until it is
//   complete, so that no way of ending the program, SIGKILL and a power cut included,
//   leaves it behind: it is then linked to the path (linkat), or to a name beside it that is
//   at once renamed over the path. Elsewhere it has a hidden name beside the path. The
//   path holds either its old content or the whole new one; a full disk or a read-only
//   folder leaves the old file as it was, and so does a file the user may not write.
//   The replaced file's mode, and its owner and group where the process may set them,
//   carry over. The other names of a hard-linked
//   file keep the old content: the rename gives this name a file of its own.
// - A symbolic link: followed to the file it names, which is then written as above; the
//   target of a dangling link is created. A link in a shared sticky folder (such as /tmp)
//   that belongs neither to the user nor to the folder's owner is not followed. A link
//   that stands for an open file rather than a name (/dev/stdout and the others under
//   /proc) is written through in place.
// - A character device or a FIFO: written in place. A FIFO that no program reads is
//   refused at once instead of waited on.
// - A folder, a socket or a block device: refused.
//
// A named temporary file is removed when its write fails or is abandoned, and when SIGINT,
// SIGTERM or SIGHUP ends the program during the write (the signal then goes on to what
// was set for it before). Errors are one line, "<path>: <reason>", the path escaped
// (platform/printable.h).

#include <sys/stat.h>

#include "base/result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile();  // an unfinished write is abandoned
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Gets the path ready to take a file, or says why it cannot.
    Result<void> Open(const std::string& path);
    // Appends bytes. On failure the write is abandoned.
    Result<void> Write(std::string_view bytes);
    // Whether bytes already written can be written over (a header whose value is known only
    // once the rest is written): for a file, not for a FIFO or a terminal written in place.
    bool CanWriteAt() const;
    // Writes bytes over what was written from offset on. On failure the write is abandoned.
    Result<void> WriteAt(std::uint64_t offset, std::string_view bytes);
    // Makes what was written the file's content. On failure the write is abandoned.
    Result<void> Commit();
    // Drops what was written; the path keeps what it held.
    void Abandon();

    // The named temporary file being written; empty when writing in place, into a file
    // without a name, or not open.
    const std::string& TemporaryPath() const { return temp_; }
    // Whether the file being written has no name until it is committed.
    bool Unnamed() const { return unnamed_; }

  private:
    std::string TemporaryName() const;
    bool LinkUnnamed(const std::string& name);
    Result<void> CommitUnnamed();
    Result<void> OpenInPlace(const std::string& path, bool truncate);
    Result<void> OpenTemporary(const std::string& final);
    // "<path>: <what>: <the system's reason>", the write abandoned.
    Problem Failed(const std::string& what, int number);
    std::string Unchanged() const;

    int fd_ = -1;
    int slot_ = -1;  // where the signal handlers find the temporary file
    bool inPlace_ = false;
    bool unnamed_ = false;    // written into a file without a name (O_TMPFILE)
    bool replacing_ = false;  // a regular file is being replaced
    struct stat old_ {};      // the file replaced
    std::string shown_;       // the path as messages show it
    std::string final_;       // the name the file gets
    std::string temp_;
};

// Writes bytes to path as OutputFile does, or gives the one-line reason why not.
Result<void> WriteOutputFile(const std::string& path, std::string_view bytes);

// Whether path could be written as OutputFile writes it, found out without changing
// anything there: so that a command with several outputs refuses before the first is
// written. FIFOs and devices are only checked when they are written.
Result<void> CheckOutputFile(const std::string& path);

// Named temporary files, as on file systems without unnamed ones (for the tests of both).
void PreferNamedTemporaryFiles(bool named);

}  // namespace zv
