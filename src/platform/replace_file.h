#pragma once
// Replacing a file without ever losing the old one: the new bytes go to a
// temporary file in the same directory, which is renamed over the old file
// only when every write, the flush, the sync and the close have succeeded;
// the directory is synced after the rename, so the new name survives a
// power cut once the commit has answered.
//
// No temporary file outlives its save. Where the file system allows it the
// temporary file has no name until it is complete (O_TMPFILE), so a save
// that is killed while writing leaves nothing behind; elsewhere, and for the
// moment between naming a complete one and renaming it, it is `.NAME.XXXXXX`.
// The next save of NAME removes any of those a killed save left, and the next
// save of any file in the directory those of other names older than a minute.
//
// The new file gets the mode of the file it replaces when that is a plain
// file in the directory (not through a link), less any set-user-ID,
// set-group-ID, sticky or execute bit; otherwise 0666 under the umask.
#include <cstdio>
#include <string>

namespace platform {

struct ReplacingFile {
    std::FILE* stream = nullptr;  // write the new contents here
    std::string temp_name;        // empty while the file has no name
    std::string target_name;
    int unnamed_fd = -1;  // the unnamed file, kept for giving it its name
};

// True when `target` exists but could not have been opened for writing (not
// a plain file, read-only, someone else's): it is not replaced behind its back.
bool replace_refused(const char* target);

// Opens the temporary file for `target`, a bare name of the current directory
// or a path (the temporary file then lies in the path's directory). False,
// with nothing created, when it cannot be made.
bool replace_begin(ReplacingFile& file, const char* target);

// Closes the temporary file and renames it over the target. False when any
// write, the close or a sync failed; the temporary file is then removed and
// the target is left as it was (or, when only the directory's sync failed,
// holds the new contents that may not survive a power cut).
bool replace_commit(ReplacingFile& file);

// The two halves of replace_commit, for a set of files written first and
// named afterwards: replace_ready flushes, syncs and closes the stream (false
// when any of it failed; the file is then dropped), and replace_name gives
// the complete file the target's name. With `exclusive`, a file already of
// that name is never replaced: the result is `exists` and the new file is
// dropped. A set of files named one after the other may leave the sync of
// their directory to one sync_directory after the last.
enum class Named { ok, exists, failed };
enum class DirectorySync { now, later };
bool replace_ready(ReplacingFile& file);
Named replace_name(ReplacingFile& file, bool exclusive, DirectorySync sync = DirectorySync::now);
bool sync_directory();

// Drops the temporary file; the target is left as it was.
void replace_abort(ReplacingFile& file);

// Tests put a stream of their own (one whose writes fail, say) in front of
// the temporary file; the filter takes over the stream it is given. nullptr
// restores the plain stream.
using StreamFilter = std::FILE* (*)(std::FILE* temp);
void set_replace_stream_filter(StreamFilter filter);

// Tests take the named temporary files of a file system without O_TMPFILE
// (false), and see each sync (of the file, then of the directory) through a
// function of their own standing in for fsync; nullptr restores fsync.
void set_replace_unnamed_files(bool allowed);
using SyncFunction = int (*)(int fd);
void set_replace_sync(SyncFunction sync);

}  // namespace platform
