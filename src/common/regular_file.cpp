/*
 * Opens and reads files without hanging on a FIFO or taking in more than a set amount: the open
 * refuses whatever is not a regular file, the read builds on it and caps the size, and a failure
 * is passed on as text. UnreadableReason matches those texts word for word, so both sides must
 * change together.
 */
#include "common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmora {

int OpenRegularFile(const char* path, std::string& why, bool* missing) {
    if (missing) *missing = false;
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (missing) *missing = errno == ENOENT;
        why = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // After a failed fstat the zeroed st is no directory, so that case also reports "not a
        // regular file".
        why = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

FileRead ReadRegularFile(const char* path, int64_t maxBytes) {
    FileRead r;
    const int fd = OpenRegularFile(path, r.why, &r.missing);
    if (fd < 0) return r;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > maxBytes) {
        r.why = "larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return r;
    }
    // Never more than one byte past the limit, even from a file that grows while read.
    char chunk[4096];
    for (;;) {
        // With maxBytes 5000, a full first read of 4096 bytes leaves room for 905; reaching 5001
        // ends the loop and means too large, while exactly 5000 passes.
        const int64_t room = maxBytes + 1 - int64_t(r.bytes.size());
        if (room <= 0) break;
        const ssize_t n =
            ::read(fd, chunk, size_t(room < int64_t(sizeof chunk) ? room : int64_t(sizeof chunk)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Bytes read before the error stay in r.bytes, so callers must check ok first.
            r.why = std::strerror(errno);
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        r.bytes.append(chunk, size_t(n));
    }
    ::close(fd);
    if (int64_t(r.bytes.size()) > maxBytes) {
        r.bytes.clear();
        r.why = "larger than " + std::to_string(maxBytes) + " bytes";
        return r;
    }
    r.ok = true;
    return r;
}

std::string UnreadableReason(const std::string& why) {
    if (why == std::strerror(EISDIR)) return "it is a folder";
    if (why == "not a regular file") return "it is no regular file";
    if (why.rfind("larger than ", 0) == 0) return "it is " + why;
    return why;
}

}  // namespace velmora
