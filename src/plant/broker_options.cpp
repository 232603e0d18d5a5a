// ---- the publisher's options: broker address, password file, topic name --------------------
#include "plant/broker_options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plant {

// Splits the text into a host and a rest that is either empty or starts with ':', then reads the
// port from the rest. "[::1]:8883" gives host "::1" and rest ":8883". `host` may already be
// changed when the result is false.
bool ParseBrokerAddress(const std::string& text, bool tls, std::string& host, int& port,
                        std::string& why) {
    std::string rest;
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) {
            why = text + ": the address in [ ] is not closed";
            return false;
        }
        host = text.substr(1, close - 1);
        rest = text.substr(close + 1);
        if (!rest.empty() && rest[0] != ':') {
            why = text + ": give the broker as HOST:PORT";
            return false;
        }
    } else {
        // Without brackets the last colon starts the port, so an IPv6 address has to come in
        // brackets. With no colon, substr takes the whole text as the host.
        const size_t colon = text.rfind(':');
        host = text.substr(0, colon);
        if (colon != std::string::npos) rest = text.substr(colon);
    }
    if (host.empty()) {
        why = text + ": give the broker as HOST:PORT";
        return false;
    }
    // The default is set first, so a host without a port can return at once.
    port = tls ? kMqttTlsPort : kMqttPort;
    if (rest.empty()) return true;
    // Drops the colon; "broker:" leaves no digits and is refused instead of taking the default
    // port.
    const std::string digits = rest.substr(1);
    long p = 0;
    bool ok = !digits.empty() && digits.size() <= 5;
    for (char c : digits) {
        ok = ok && c >= '0' && c <= '9';
        p = p * 10 + (c - '0');
    }
    if (!ok || p < 1 || p > 65535) {
        why = text + ": the port must be a number from 1 to 65535";
        return false;
    }
    port = int(p);
    return true;
}

// Checks type and mode before reading anything, and closes the descriptor on each way out after
// the open. `password` is assigned only on success.
bool ReadPasswordFile(const std::string& path, std::string& password, std::string& why) {
    // Opened without waiting (a FIFO would hold the start for good) and checked on the
    // descriptor, so the file checked is the file read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = path + ": not a regular file, so no password file";
        return false;
    }
    // The mask 077 covers the group's and others' bits: 0640 leaves 040 and is refused, while 0600
    // and 0400 pass.
    if ((st.st_mode & 077) != 0) {
        ::close(fd);
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
        why = path + ": others than its owner may read or change it (mode " + mode +
              "); a password file must be the owner's alone: chmod 600 " + path;
        return false;
    }
    char buf[1024];
    ssize_t n;
    // A signal can interrupt the read before any data arrives; that is no failure, so it is tried
    // again.
    do {
        n = ::read(fd, buf, sizeof buf);
    } while (n < 0 && errno == EINTR);
    // close may overwrite errno, so the read's error is kept for the message below.
    const int err = errno;
    ::close(fd);
    if (n < 0) {
        why = path + ": " + std::strerror(err);
        return false;
    }
    // n is not negative here, so the cast holds. Stopping at '\r' as well keeps a CR LF line end
    // out of the password; an empty file or an empty first line leaves end at 0.
    size_t end = 0;
    while (end < size_t(n) && buf[end] != '\n' && buf[end] != '\r') ++end;
    if (end == 0) {
        why = path + ": no password on its first line";
        return false;
    }
    password.assign(buf, end);
    std::memset(buf, 0, sizeof buf);
    return true;
}

std::string TopicName(const std::string& text) {
    std::string name;
    bool gap = false;
    for (unsigned char c : text) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (keep) {
            if (gap && !name.empty()) name += '-';
            name += char(c);
            gap = false;
        } else {
            gap = true;
        }
    }
    return name.empty() ? "sensor" : name;
}

}  // namespace plant
