#include "viewer/record_csv.h"

#include <cerrno>
#include <cstdio>

namespace velmora {

const char kRecordCsvHeader[] =
    "LINE,DATE,TIME,RED,GREEN,BLUE,X s,Y i,INT M,COLOR,delta C,TEMP\r\n";

bool WriteRecordCsv(const char* path, const RecordTable& t, size_t first, size_t last, int* err) {
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        *err = errno;
        return false;
    }
    bool ok = std::fputs(kRecordCsvHeader, f) >= 0;
    for (size_t i = first; ok && i <= last && i < t.size(); ++i) {
        const RecordStamp s = t.stamp(i);
        ok = std::fprintf(f, "%u,%02d-%02d-%04d,%02d:%02d:%02d,%u,%u,%u,%u,%u,%u,%u,%d,%u\r\n",
                          unsigned(t.line[i]), s.month, s.day, s.year, s.hour, s.minute, s.second,
                          unsigned(t.r[i]), unsigned(t.g[i]), unsigned(t.b[i]), unsigned(t.x[i]),
                          unsigned(t.y[i]), unsigned(t.intensity[i]), unsigned(t.col[i]),
                          int(t.deltaC[i]), unsigned(t.temp[i])) > 0;
    }
    if (!ok) *err = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        *err = errno;
    }
    if (ok) *err = 0;
    return ok;
}

}  // namespace velmora
