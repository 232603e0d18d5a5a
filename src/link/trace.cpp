// ---- the frame trace ------------------------------------------------------------------------
#include "link/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "protocol/frame.h"

namespace velmora {

// Appends tab-separated lines about link traffic to an open file. OpenTrace sets traceOn once the
// stream exists, and CloseTrace clears it; the frame, event and time-out functions format their
// detail and pass it to writeLine, which adds the time and the link name and does nothing without
// a file.
bool traceOn = false;

namespace {

FILE* traceFile = nullptr;
char linkName[300] = "-";

double nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // For example, 12 s and 345678900 ns give 12345.6789, printed as 12345.679.
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void writeLine(const char* what, const char* detail) {
    if (traceFile == nullptr) return;
    std::fprintf(traceFile, "%.3f\t%s\t%s\t%s\n", nowMs(), what, linkName, detail);
    // Flushed per line: the trace is read when something went wrong, a crash included.
    if (std::fflush(traceFile) != 0) {
        std::fprintf(stderr, "velmora: the frame trace stops: %s\n", std::strerror(errno));
        // Closing clears traceOn and the stream, so a full disk is reported once and not for each
        // line.
        CloseTrace();
    }
}

}  // namespace

bool OpenTrace(const char* path) {
    CloseTrace();
    // Not inherited by anything the program starts; appended to, never truncated.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    traceFile = ::fdopen(fd, "a");
    if (traceFile == nullptr) {
        // close may overwrite errno, and the caller is promised the reason fdopen failed.
        const int e = errno;
        ::close(fd);
        errno = e;
        return false;
    }
    traceOn = true;
    return true;
}

void CloseTrace() {
    traceOn = false;
    if (traceFile != nullptr) std::fclose(traceFile);
    traceFile = nullptr;
}

// Names longer than 299 characters are cut, leaving room for the terminator.
void SetTraceLink(const char* name) { std::snprintf(linkName, sizeof linkName, "%s", name); }

void TraceFrame(const char* what, const unsigned char* bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    char hex[frame::kBytes * 3];
    for (int i = 0; i < frame::kBytes; ++i) {
        // Each byte takes three characters: 0x3F becomes '3', 'F' and a space.
        hex[3 * i] = kHex[bytes[i] >> 4];
        hex[3 * i + 1] = kHex[bytes[i] & 15];
        hex[3 * i + 2] = ' ';
    }
    // Replaces the space after the last byte, so the array needs no extra element.
    hex[sizeof hex - 1] = '\0';
    writeLine(what, hex);
}

void TraceEvent(const char* what, const char* detail) { writeLine(what, detail); }

void TraceTimeout(uint16_t order, int32_t got, double seconds) {
    char text[96];
    std::snprintf(text, sizeof text, "order %u: %d of %d bytes in %.0f ms", unsigned(order),
                  int(got), frame::kBytes, seconds * 1e3);
    writeLine("TIMEOUT", text);
}

}  // namespace velmora
