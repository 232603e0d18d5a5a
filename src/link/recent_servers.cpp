#include "link/recent_servers.h"

#include <cstdio>
#include <cstring>
#include <vector>

int ParseRecentServers(const char* data, size_t size, char names[][kServerRecord + 1], int max) {
    size_t records = size / (kServerRecord + 1);
    const char* p = data;
    const char* end = data + size;
    int count = 0;
    for (size_t r = 0; r < records && p < end && count < max; ++r) {
        const char* nl = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        const char* e = nl ? nl : end;
        if (e > p && e[-1] == '\r') --e;
        int n = 0;
        for (const char* c = p; c < e && n < kServerRecord; ++c) {
            if (*c == 0) break;
            unsigned char ch = static_cast<unsigned char>(*c);
            names[count][n++] = ch < 0x20 ? '?' : char(ch);
        }
        names[count][n] = 0;
        if (n > 0) ++count;
        p = nl ? nl + 1 : end;
    }
    return count;
}

int ReadRecentServersFile(const char* path, char names[][kServerRecord + 1], int max) {
    FILE* f = fopen(path, "rb");
    if (!f) return 0;
    // Only the first records are ever taken, so only that much of the file is read.
    std::vector<char> buf(size_t(kServerListRead) * (kServerRecord + 1) + 1);
    size_t n = fread(buf.data(), 1, buf.size(), f);
    fclose(f);
    return ParseRecentServers(buf.data(), n, names, max);
}
