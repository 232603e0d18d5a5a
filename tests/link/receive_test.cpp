// Where received TCP bytes go, with the socket replaced by pieces that arrive one after
// the other while a data-ready event runs.
#include "link/receive.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "link/state.h"

using namespace velmora;

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t kOld = 0x5E;  // what szReadBuf holds before the event

class Pieces final : public ReceiveSource {
public:
    explicit Pieces(std::vector<Bytes> pieces) : pieces_(std::move(pieces)) {}
    int32_t read(unsigned char* dest, int32_t max) override {
        if (next_ == pieces_.size()) return 0;
        Bytes& p = pieces_[next_];
        const int32_t n = std::min<int32_t>(max, int32_t(p.size()));
        std::memcpy(dest, p.data(), size_t(n));
        p.erase(p.begin(), p.begin() + n);
        if (p.empty()) ++next_;
        return n;
    }
    size_t bytesLeft() const {
        size_t n = 0;
        for (size_t i = next_; i < pieces_.size(); ++i) n += pieces_[i].size();
        return n;
    }

private:
    std::vector<Bytes> pieces_;
    size_t next_ = 0;
};

Bytes run(uint8_t first, int n) {
    Bytes b(size_t(n), 0);
    for (int i = 0; i < n; ++i) b[size_t(i)] = uint8_t(first + i);
    return b;
}

struct ReceiveCase {
    const char* name;
    int32_t dataSize, bytesToRead;  // as the last exchange left them
    std::vector<Bytes> pieces;      // what the server sent
    int32_t storedAt, storedCount;  // where in szReadBuf the bytes went
    int32_t bytesToReadAfter;
};

class Receive : public ::testing::TestWithParam<ReceiveCase> {};

TEST_P(Receive, StoresOnlyTheAwaitedBytesAndDropsTheRest) {
    const ReceiveCase& c = GetParam();
    std::memset(szReadBuf, kOld, sizeof szReadBuf);
    dataSize = c.dataSize;
    bytesToRead = c.bytesToRead;
    Pieces source(c.pieces);
    Bytes sent;
    for (const Bytes& p : c.pieces) sent.insert(sent.end(), p.begin(), p.end());

    ReceiveAnswerBytes(source);

    EXPECT_EQ(source.bytesLeft(), 0u) << "bytes left behind pass for the next answer's head";
    EXPECT_EQ(bytesToRead, c.bytesToReadAfter);
    for (int32_t i = 0; i < kLinkBufSize; ++i) {
        const bool stored = i >= c.storedAt && i < c.storedAt + c.storedCount;
        ASSERT_EQ(szReadBuf[i], stored ? sent[size_t(i - c.storedAt)] : kOld) << "byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, Receive,
    ::testing::Values(
        ReceiveCase{"WholeAnswer", 36, 36, {run(1, 36)}, 0, 36, 0},
        ReceiveCase{
            "AnswerInPiecesAndSurplus", 36, 36, {run(1, 10), run(11, 30), run(41, 8)}, 0, 36, 0},
        ReceiveCase{"RestOfAnAnswer", 36, 20, {run(1, 20)}, 16, 20, 0},
        ReceiveCase{"PartOfAnAnswer", 36, 36, {run(1, 12)}, 0, 12, 24},
        ReceiveCase{"NothingAwaited", 36, 0, {run(1, 50)}, 0, 0, 0},
        ReceiveCase{"AfterSerialRead", 1024, -988, {run(1, 40)}, 0, 0, -988},
        // A serial exchange that got nothing leaves dataSize 0 and bytesToRead 36: such an
        // answer has no place in szReadBuf, and what comes must not stay in the socket.
        ReceiveCase{"AfterSilentSerialRead", 0, 36, {run(1, 36)}, 0, 0, 36},
        ReceiveCase{"PlaceBehindTheBuffer", 1100, 36, {run(1, 36)}, 0, 0, 36},
        ReceiveCase{"ExtremeCounts", INT_MIN, 1, {run(1, 3)}, 0, 0, 1}),
    [](const ::testing::TestParamInfo<ReceiveCase>& i) { return std::string(i.param.name); });

}  // namespace
