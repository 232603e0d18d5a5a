/*
 * Computes the cube-root table, maps baud-rate indexes to rates, and converts an Eeprom to and
 * from its text file. Loading goes through parseEeprom(), which fills a local Eeprom and copies it
 * out once all records have been checked. Saving builds the whole text with formatEeprom() first,
 * then replaces the file through a temporary one. The record keys and word counts used by the
 * writer and the parser have to stay in step, or saved files will no longer load.
 */
#include "core/image.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace vsim {

// The conversion truncates: entry 1 is the cube root of 16, 2.5198, stored as 2519. The last entry
// is 15979, so the values fit 16 bits.
RootTable cubeRootTable() {
    RootTable t{};
    for (int i = 0; i < kRootEntries; ++i) t[i] = uint16_t(std::pow(16.0 * i, 1.0 / 3.0) * 1000.0);
    return t;
}

int baudOfIndex(int index) {
    static constexpr int kRates[] = {9600, 19200, 38400, 57600, 115200};
    return index >= 0 && index < 5 ? kRates[index] : 0;
}

// File layout, one record per line, values in decimal:
//   velmora-sim-eeprom 1
//   params <247 words>
//   cf <3 words>
//   offsets <3 words>
//   root <256 words>
//   baud <index>
namespace {

constexpr const char* kMagic = "velmora-sim-eeprom";

// Needs exactly N values after the key. Reading into a long lets -1 or 70000 be refused instead of
// wrapping to 16 bits. dst is written only when the whole record is good.
template <size_t N>
bool readWords(std::istringstream& in, std::array<uint16_t, N>& dst) {
    std::array<uint16_t, N> tmp{};
    for (size_t i = 0; i < N; ++i) {
        long v;
        if (!(in >> v) || v < 0 || v > 0xFFFF) return false;
        tmp[i] = uint16_t(v);
    }
    std::string rest;
    if (in >> rest) return false;  // more values than the record holds
    dst = tmp;
    return true;
}

template <size_t N>
void writeWords(std::ostringstream& out, const char* key, const std::array<uint16_t, N>& src) {
    out << key;
    for (uint16_t w : src) out << ' ' << w;
    out << '\n';
}

}  // namespace

bool loadEeprom(const std::string& path, Eeprom& out, std::string& err) {
    std::ifstream f(path);
    if (!f) {
        err = "cannot open " + path;
        return false;
    }
    return parseEeprom(f, path, out, err);
}

// After the first line, records may come in any order and blank lines are skipped. A repeated key
// overwrites the earlier record.
bool parseEeprom(std::istream& f, const std::string& name, Eeprom& out, std::string& err) {
    Eeprom e;
    bool seen[5] = {};
    std::string line;
    int lineNo = 0;
    while (std::getline(f, line)) {
        ++lineNo;
        std::istringstream in(line);
        std::string key;
        const bool blank = !(in >> key);
        if (lineNo == 1) {
            // The first line names the format, even in a file that is otherwise complete.
            int version = 0;
            if (blank || key != kMagic || !(in >> version) || version != 1) {
                err = name + ": not an EEPROM file of this simulator";
                return false;
            }
            continue;
        }
        if (blank) continue;
        bool ok = true;
        if (key == "params")
            ok = readWords(in, e.params), seen[0] = true;
        else if (key == "cf")
            ok = readWords(in, e.cf), seen[1] = true;
        else if (key == "offsets")
            ok = readWords(in, e.offsets), seen[2] = true;
        else if (key == "root")
            ok = readWords(in, e.root), seen[3] = true;
        else if (key == "baud") {
            // A one-word array lets readWords() apply the same range and excess-value checks here;
            // the limit of 4 is the last index baudOfIndex() knows.
            std::array<uint16_t, 1> b{};
            ok = readWords(in, b) && b[0] <= 4;
            e.baud = b[0];
            seen[4] = true;
        } else {
            ok = false;
        }
        if (!ok) {
            err = name + ":" + std::to_string(lineNo) + ": bad record '" + key + "'";
            return false;
        }
    }
    // All five records are required, so the defaults of Eeprom never stand in for a missing one.
    for (bool s : seen)
        if (!s) {
            err = name + ": incomplete EEPROM file";
            return false;
        }
    out = e;
    return true;
}

std::string formatEeprom(const Eeprom& e) {
    std::ostringstream out;
    out << kMagic << " 1\n";
    writeWords(out, "params", e.params);
    writeWords(out, "cf", e.cf);
    writeWords(out, "offsets", e.offsets);
    writeWords(out, "root", e.root);
    out << "baud " << e.baud << '\n';
    return out.str();
}

bool saveEeprom(const std::string& path, const Eeprom& e, std::string& err) {
    const std::string text = formatEeprom(e);

    // In the same directory as the target, because rename() cannot move a file across file
    // systems.
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = "cannot create " + tmp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    // write() may accept only part of the text, so done tracks where to resume. A call interrupted
    // by a signal is simply repeated.
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = "cannot write " + tmp + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += size_t(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        err = "cannot flush " + tmp + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        err = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const size_t slash = path.find_last_of('/');
    // "eeprom.txt" gives ".", "/eeprom.txt" gives "/" and "/var/sim/eeprom.txt" gives "/var/sim".
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : path.substr(0, slash);
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so a failure to open or flush the directory is not
    // reported.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace vsim
