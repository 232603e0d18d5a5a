// Writes the seed inputs of every fuzz target with the program's own writers and the
// simulated sensor: real requests and answers, real files. Run once into fuzz/corpus/;
// the campaigns grow the corpora from there (see README.md).
//   fuzz_make_seeds CORPUS_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/globals.h"
#include "core/image.h"
#include "core/sensor.h"
#include "link/recent_servers.h"
#include "link/request.h"
#include "link/settings_file.h"
#include "link/state.h"
#include "params/block.h"
#include "params/param_file_format.h"
#include "params/variables.h"
#include "protocol/frame.h"
#include "service/password_file.h"
#include "teach/table_attributes_file.h"

using namespace velmora;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

namespace {

fs::path root;

void put(const char* target, const std::string& name, const Bytes& b) {
    const fs::path dir = root / target;
    fs::create_directories(dir);
    std::ofstream(dir / ("seed-" + name), std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}
void put(const char* target, const std::string& name, const std::string& s) {
    put(target, name, Bytes(s.begin(), s.end()));
}
void append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }
Bytes word32(int32_t v) {
    return {uint8_t(uint32_t(v) >> 24), uint8_t(uint32_t(v) >> 16), uint8_t(uint32_t(v) >> 8),
            uint8_t(v)};
}

// The program's request for `order` as FillTxBuf builds it, over the factory parameters.
Bytes request(uint16_t ord, uint16_t start = 0, uint16_t a = 0, uint16_t count = 0) {
    order = ord;
    FillTxBuf(ord, start, a, count);
    return Bytes(szWriteBuf, szWriteBuf + frame::kBytes);
}

Bytes answer(vsim::Sensor& s, const Bytes& req) {
    vsim::Answer a;
    s.handle(req.data(), a);
    return Bytes(a.bytes.begin(), a.bytes.begin() + a.length);
}

struct Exchange {
    std::string name;
    Bytes req;
};

std::vector<Exchange> exchanges() {
    return {{"write-half1", request(1, 1)},
            {"write-row0", request(2, 0)},
            {"read-half1", request(3, 1)},
            {"read-half2", request(3, 2)},
            {"read-row0", request(4, 0)},
            {"read-row30", request(4, 30)},
            {"data", request(5)},
            {"store", request(6)},
            {"ident", request(7)},
            {"eeprom-reads", request(8)},
            {"factors", request(30)},
            {"offsets", request(31)},
            {"read-factors", request(32)},
            {"detect-offsets", request(35)},
            {"auto-on", request(50, 1)},
            {"root-start", request(180, 0, 5888)},
            {"root-block", request(182, 0, 5888, 14)},
            {"baud", request(190, 2)}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    root = argv[1];
    // The program's parameters as the simulated sensor's factory EEPROM holds them.
    const vsim::Eeprom factory = vsim::Sensor::factoryEeprom();
    for (int i = 0; i < kParaBlockWords; ++i) pp[i] = factory.params[size_t(i)];
    CopyFileParatoVars();

    vsim::Sensor sensor;
    const std::vector<Exchange> xs = exchanges();

    // link_frames: request, answer, echo length, identification length and bytes.
    for (const Exchange& x : xs) {
        const Bytes ans = answer(sensor, x.req);
        if (ans.empty()) continue;
        Bytes in = x.req;
        append(in, ans);
        append(in, word32(x.name.rfind("write-row", 0) == 0 ? 9 : 18));
        in.push_back(36);
        if (x.name == "ident") append(in, ans);
        put("link_frames", x.name, in);
    }

    // tcp_receive: exchanges as the program makes them, answers in one piece, in pieces, with
    // a surplus, late, and after states a serial exchange or a time-out leaves.
    {
        const Bytes ans = answer(sensor, request(3, 1));
        auto event = [](std::vector<Bytes> pieces) {
            Bytes b = {2, uint8_t(pieces.size())};
            for (const Bytes& p : pieces) {
                b.push_back(uint8_t(p.size()));
                append(b, p);
            }
            return b;
        };
        Bytes whole = {0};
        append(whole, event({ans}));
        put("tcp_receive", "whole", whole);
        Bytes split = {0};
        append(split,
               event({Bytes(ans.begin(), ans.begin() + 10), Bytes(ans.begin() + 10, ans.end())}));
        put("tcp_receive", "split", split);
        Bytes twoEvents = {0};
        append(twoEvents, event({Bytes(ans.begin(), ans.begin() + 20)}));
        append(twoEvents, event({Bytes(ans.begin() + 20, ans.end())}));
        put("tcp_receive", "two-events", twoEvents);
        Bytes surplus = {0};
        Bytes more = ans;
        append(more, ans);
        append(surplus, event({more}));
        put("tcp_receive", "surplus", surplus);
        Bytes unasked = event({ans});
        put("tcp_receive", "unasked", unasked);
        Bytes serialLeft = {
            1, 0, 3};  // dataSize 0 and bytesToRead 36, as a silent serial read leaves them
        append(serialLeft, event({ans}));
        put("tcp_receive", "after-serial", serialLeft);
        Bytes nested = {0, 3};
        append(nested, event({Bytes(ans.begin(), ans.begin() + 36), ans}));
        put("tcp_receive", "new-exchange-between", nested);
    }

    // frame_stream: the simulator's automatic frames, as they come and in odd pieces.
    {
        vsim::Sensor autoSensor;
        answer(autoSensor, request(50, 1));
        Bytes stream;
        vsim::Answer a;
        while (stream.size() < 8 * frame::kBytes)
            if (autoSensor.autoSample(a))
                stream.insert(stream.end(), a.bytes.begin(), a.bytes.end());
        auto pieces = [&](size_t n, uint8_t flag) {
            Bytes b;
            for (size_t at = 0; at < stream.size(); at += n) {
                const size_t take = std::min(n, stream.size() - at);
                b.push_back(uint8_t(take) | flag);
                b.insert(b.end(), stream.begin() + long(at), stream.begin() + long(at + take));
            }
            return b;
        };
        put("frame_stream", "frames", pieces(36, 0));
        put("frame_stream", "pieces-7", pieces(7, 0));
        put("frame_stream", "pieces-100", pieces(100, 0));
        put("frame_stream", "held", pieces(127, 0x80));
        Bytes damaged = pieces(36, 0);
        damaged[1 + 36 + 1 + 5] ^= 0xFF;                  // a word of the second frame
        damaged.erase(damaged.begin() + 1 + 2 * 37 + 7);  // a byte lost from the third
        put("frame_stream", "damaged", damaged);
    }

    // com_settings: files the program writes.
    auto settings = [](uint16_t protocol, uint16_t port, uint16_t baud, const char* server,
                       const char* tcpPort) {
        ComSettings s;
        s.protocol = protocol, s.port = port, s.baud = baud;
        std::snprintf(s.server, sizeof s.server, "%s", server);
        std::snprintf(s.portText, sizeof s.portText, "%s", tcpPort);
        char* out = nullptr;
        size_t n = 0;
        FILE* f = open_memstream(&out, &n);
        WriteComSettings(f, s);
        std::fclose(f);
        std::string text(out, n);
        std::free(out);
        return text;
    };
    put("com_settings", "serial", settings(0, 1, 1, "", ""));
    put("com_settings", "tcp", settings(1, 2, 4, "192.168.0.77", "5000"));
    put("com_settings", "tcp-name", settings(1, 256, 0, "sensor-line3.example", "65535"));
    std::string crlf;  // the same file from a system that ends lines with CR LF
    for (char c : settings(1, 3, 2, "10.0.0.1", "502")) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    put("com_settings", "crlf", crlf);

    // recent_servers: wanted count, then the file the program writes.
    {
        static char names[4][kServerRecord + 1] = {"192.168.0.77", "sensor-line3.example",
                                                   "10.0.0.1", "localhost"};
        std::vector<char> out(4 * (kServerRecord + 1));
        const size_t n = FormatRecentServers(names, 4, out.data());
        Bytes in = {uint8_t(kServerListRead)};
        in.insert(in.end(), out.begin(), out.begin() + long(n));
        put("recent_servers", "four", in);
        in[0] = 2;
        put("recent_servers", "two-wanted", in);
    }

    // table_attributes: the start-up file as the program writes it.
    {
        const char* texts[kAttrRowCount] = {};
        const std::string blank = FormatTableAttributes(sicolarr, texts);
        put("table_attributes", "startup-default", blank);
        const char* named[kAttrRowCount] = {"white", "red", "green", "blue", "yellow", "dark grey"};
        for (int r = 6; r < kAttrRowCount; ++r) named[r] = "";
        put("table_attributes", "named-rows", FormatTableAttributes(sicolarr, named));
    }

    // param_file: piece size, then the file the program writes from the factory parameters.
    {
        CopyVarsToPP();
        std::string file(kParaFileBytes, '\0');
        FormatParaFile(pp, file.data());
        auto withPieceSize = [](uint8_t head, const std::string& content) {
            Bytes b = {head};
            b.insert(b.end(), content.begin(), content.end());
            return b;
        };
        put("param_file", "factory", withPieceSize(255, file));
        put("param_file", "factory-pieces-7", withPieceSize(6, file));
        std::string lf = file;
        for (size_t at = 0; (at = lf.find('\r', at)) != std::string::npos;) lf.erase(at, 1);
        put("param_file", "factory-lf", withPieceSize(63, lf));
    }

    // sim_session: every request the program makes, in one piece, in pieces, with noise in front.
    {
        Bytes all;
        for (const Exchange& x : xs) {
            Bytes one = {0, 1, frame::kBytes};
            append(one, x.req);
            put("sim_session", x.name, one);
            append(all, one);
        }
        put("sim_session", "all-orders", all);
        Bytes pieces;
        const Bytes req = request(3, 1);
        pieces.insert(pieces.end(), {0, 5, 3, 0xFF, 0x00, 0x00});
        pieces.insert(pieces.end(), {0, 1, 20});
        pieces.insert(pieces.end(), req.begin(), req.begin() + 20);
        pieces.insert(pieces.end(), {1, 200});  // an idle gap drops the partial request
        pieces.insert(pieces.end(), {0, 1, 36});
        append(pieces, req);
        pieces.insert(pieces.end(), {2, 2, 2, 3});
        put("sim_session", "noise-gap-auto", pieces);
    }

    // service_password: the line the program writes, and the same with CR LF.
    {
        PasswordSetting pw{100000, {}, {}};
        for (int i = 0; i < kPasswordSaltBytes; ++i) pw.salt[i] = uint8_t(17 * i + 3);
        for (int i = 0; i < kPasswordKeyBytes; ++i) pw.key[i] = uint8_t(251 - 7 * i);
        char line[kPasswordLineBytes + 1];
        const std::string written(line, FormatPasswordSetting(pw, line, sizeof line));
        put("service_password", "written", written);
        put("service_password", "crlf", written.substr(0, written.size() - 1) + "\r\n");
        pw.iterations = kPasswordIterationsMax;
        put("service_password", "most-iterations",
            std::string(line, FormatPasswordSetting(pw, line, sizeof line)));
    }

    // sim_eeprom: the files the simulator writes, from the factory and after a SEND.
    {
        vsim::Eeprom e = vsim::Sensor::factoryEeprom();
        put("sim_eeprom", "factory", vsim::formatEeprom(e));
        e.params[0] = 1000, e.params[3] = 3, e.params[6] = 31, e.cf = {1200, 980, 65535};
        e.baud = 4;
        put("sim_eeprom", "changed", vsim::formatEeprom(e));
    }

    // sim_control: the commands of the simulator's control channel.
    put("sim_control", "faults",
        "drop 3 once\ndelay any 50\ncorrupt 4 1 0x7\ncorrupt 4 0 170 every 2\nsplit 1 10,10 5\n"
        "extra 7 00aa:00-05\nclose 190 once\nfaults\n");
    put("sim_control", "one-byte",
        "lose 50 20 once\nlose any 0\ninsert 3 36 255 every 2\ninsert any 0 0\ncut 4 10\n"
        "lose 4 20\ninsert 4 10 1\nfaults\n");
    put("sim_control", "scene",
        "colour 820 160 130\nseed 7\nnoise 0\ntrigger cycle 3\ntemp 40\nauto-rate 50\nstatus\n"
        "scene cycle\ntrigger 1\nsilent on\nfaults\nclear\n");
    put("sim_control", "other",
        "help\ninject 00AA0005\nsilent off\ntalk\ndisconnect\n# note\nbogus 1\nquit\n");
    return 0;
}
