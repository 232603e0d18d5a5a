// ---- the sensor's set as last read or sent, and the page values that differ from it -------
#include "params/sensor_set.h"

#include <cstdio>
#include <cstring>

#include "params/param_names.h"

namespace velmora {

uint16_t sensorSet[layout::kParamWords];

namespace {

// Appends `text` to `out` (of `size` bytes, `*used` taken), cut at the end of the buffer.
void append(char* out, size_t size, size_t* used, const char* text) {
    if (*used >= size) return;
    const int n = std::snprintf(out + *used, size - *used, "%s", text);
    if (n > 0) *used += size_t(n) < size - *used ? size_t(n) : size - *used - 1;
}

// The separator before item `i` of `count`: nothing, ", " or " and ".
const char* separator(int i, int count) {
    if (i == 0) return "";
    return i == count - 1 ? " and " : ", ";
}

bool rowDiffers(const uint16_t* pages, const uint16_t* sensor, int r) {
    const int w = layout::rowWord(r);
    return std::memcmp(pages + w, sensor + w, layout::kRowWords * sizeof(uint16_t)) != 0;
}

}  // namespace

int DescribeTeachRows(const bool* rows, char* out, size_t size) {
    // Runs of consecutive rows, each said as "a" or "a to b".
    int first[layout::kRows], last[layout::kRows], runs = 0, count = 0;
    for (int r = 0; r < layout::kRows; ++r) {
        if (!rows[r]) continue;
        ++count;
        if (runs > 0 && last[runs - 1] == r - 1) {
            last[runs - 1] = r;
        } else {
            first[runs] = last[runs] = r;
            ++runs;
        }
    }
    size_t used = 0;
    if (size > 0) out[0] = '\0';
    if (count == 0) return 0;
    append(out, size, &used, count == 1 ? "Row " : "Rows ");
    // A run of two is said as two rows ("3 and 4"), so count the pieces said.
    int pieces = 0;
    for (int i = 0; i < runs; ++i) pieces += last[i] - first[i] == 1 ? 2 : 1;
    int piece = 0;
    char number[24];
    for (int i = 0; i < runs; ++i) {
        if (last[i] - first[i] == 1) {
            for (int r = first[i]; r <= last[i]; ++r) {
                append(out, size, &used, separator(piece++, pieces));
                std::snprintf(number, sizeof number, "%d", r);
                append(out, size, &used, number);
            }
            continue;
        }
        append(out, size, &used, separator(piece++, pieces));
        if (first[i] == last[i])
            std::snprintf(number, sizeof number, "%d", first[i]);
        else
            std::snprintf(number, sizeof number, "%d to %d", first[i], last[i]);
        append(out, size, &used, number);
    }
    append(out, size, &used, " of the teach table");
    return count;
}

int DescribeUnsentChanges(const uint16_t* pages, const uint16_t* sensor, char* out, size_t size,
                          bool* plural) {
    const char* labels[layout::kGeneralWords];
    int general = 0;
    for (int w = 0; w < layout::kGeneralWords; ++w) {
        const char* label = ParaWordLabel(w);
        if (label && pages[w] != sensor[w]) labels[general++] = label;
    }
    bool rows[layout::kRows];
    int rowCount = 0;
    for (int r = 0; r < layout::kRows; ++r) {
        rows[r] = rowDiffers(pages, sensor, r);
        rowCount += rows[r];
    }
    char rowText[200];
    DescribeTeachRows(rows, rowText, sizeof rowText);

    // The rows first: they are what teaching changes, and usually the most.
    const int items = general + (rowCount > 0 ? 1 : 0);
    size_t used = 0;
    if (size > 0) out[0] = '\0';
    int i = 0;
    if (rowCount > 0) append(out, size, &used, rowText), ++i;
    for (int k = 0; k < general; ++k, ++i) {
        append(out, size, &used, separator(i, items));
        append(out, size, &used, labels[k]);
    }
    if (plural) *plural = items > 1 || rowCount > 1;
    return items;
}

}  // namespace velmora
