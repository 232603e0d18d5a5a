#include "app/publish_window.h"

#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/publish_config.h"
#include "common/globals.h"
#include "common/regular_file.h"
#include "link/link_name.h"
#include "link/sensor_events.h"
#include "link/state.h"
#include "params/variables.h"
#include "plant/broker_options.h"
#include "plant/publisher.h"
#include "recorder/record_append.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

constexpr int kStopMs = 2000;            // at the end: "offline" and the frames under way
constexpr int kIndicatorPeriodMs = 500;  // the indicator follows the connection's state
// In the banner's right part, clear of the logo.
constexpr int kIndicatorTop = 20, kIndicatorLeft = 740, kIndicatorW = 192, kIndicatorH = 18;

// All on the GUI thread.
struct Publishing {
    PublishConfig config;
    std::string password;
    std::unique_ptr<plant::Publisher> publisher;
    std::string prefix, link;  // the publisher's
    std::string lastLine;      // the publisher's last report
    int generation = 0;        // of the publisher: a report of an earlier one is passed over
    QPointer<QLabel> indicator;
};
Publishing g_pub;

const char* stateWord() {
    if (!g_pub.publisher) return "off";
    switch (g_pub.publisher->state()) {
        case plant::BrokerState::Online:
            return "connected";
        case plant::BrokerState::Ended:
            return "off";
        default:
            break;
    }
    return g_pub.lastLine.find("refused the connection") != std::string::npos ? "refused"
                                                                              : "trying";
}

void showState() {
    if (!g_pub.indicator) return;
    const QString text = QString("MQTT: %1").arg(stateWord());
    if (g_pub.indicator->text() != text) g_pub.indicator->setText(text);
    const QString tip = QString::fromStdString(g_pub.lastLine);
    if (g_pub.indicator->toolTip() != tip) g_pub.indicator->setToolTip(tip);
}

// On the GUI thread, posted there by the publisher's thread.
void takeReport(int generation, const std::string& line) {
    std::fprintf(stderr, "velmora: %s\n", line.c_str());
    if (generation != g_pub.generation) return;
    g_pub.lastLine = line;
    showState();
}

void makeIndicator() {
    QWidget* main = ui::panelWidget(mainpanel);
    if (!main || (g_pub.indicator && g_pub.indicator->parentWidget() == main)) return;
    auto* label = new QLabel(main);
    label->setObjectName("plantIndicator");
    label->setGeometry(kIndicatorLeft, kIndicatorTop, kIndicatorW, kIndicatorH);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet("color: white; font-weight: bold;");
    label->show();
    auto* timer = new QTimer(label);
    QObject::connect(timer, &QTimer::timeout, showState);
    timer->start(kIndicatorPeriodMs);
    g_pub.indicator = label;
}

void endPublisher() {
    if (!g_pub.publisher) return;
    g_pub.publisher->stop(kStopMs);
    g_pub.publisher.reset();
}

// ---- what the sensor said (the listeners, on the GUI thread)

void onIdentified(const char* identification) {
    const PublishConfig& c = g_pub.config;
    plant::PublishSettings s;
    s.host = c.host;
    s.port = c.port;
    s.prefix = c.prefix.empty() ? "velmora/" + plant::TopicName(identification) : c.prefix;
    s.qos = c.qos;
    s.queueFrames = c.queueFrames;
    s.user = c.user;
    s.password = g_pub.password;
    s.cafile = c.cafile;
    s.program = "velmora 3.2";
    s.link = LinkName().toStdString();
    // Another sensor or another link: its topics or its status change, so a publisher of
    // its own. The same again: its identity is retained anew.
    if (g_pub.publisher && s.prefix == g_pub.prefix && s.link == g_pub.link) {
        g_pub.publisher->publishIdentity(identification);
        return;
    }
    endPublisher();
    g_pub.prefix = s.prefix;
    g_pub.link = s.link;
    g_pub.lastLine.clear();
    const int generation = ++g_pub.generation;
    g_pub.publisher = std::make_unique<plant::Publisher>(s, [generation](const std::string& line) {
        QMetaObject::invokeMethod(
            qApp, [generation, line] { takeReport(generation, line); }, Qt::QueuedConnection);
    });
    if (!g_pub.publisher->start()) {
        g_pub.publisher.reset();
    } else {
        g_pub.publisher->publishIdentity(identification);
    }
    showState();
}

void onParameters(const uint16_t* words, int count, const char* target) {
    if (g_pub.publisher) g_pub.publisher->publishParameters(words, count, target);
}

void onFrame() {
    if (g_pub.publisher)
        g_pub.publisher->publishFrame(CurrentRecordValues(), dataGroup, dataTrigger,
                                      plant::NowMs());
}

// Why the settings read from Publish.cfg's bytes cannot work; empty when they can.
std::string unusable(const FileRead& f) {
    std::string why;
    if (!f.ok) return "it cannot be read: " + UnreadableReason(f.why);
    if (!ParsePublishConfig(f.bytes, g_pub.config, why)) return "it cannot be used: " + why;
    if (!g_pub.config.on) return {};
    if (!g_pub.config.passwordFile.empty() &&
        !plant::ReadPasswordFile(g_pub.config.passwordFile, g_pub.password, why))
        return "its password_file " + why;
    if (!g_pub.config.cafile.empty() && ::access(g_pub.config.cafile.c_str(), R_OK) != 0)
        return "its cafile " + g_pub.config.cafile + ": " + std::strerror(errno);
    return {};
}

// The settings of the file at `path`: true when they ask for publishing and can work; false
// without the file, with `publish = off`, or with what the operator must hear in `trouble`.
bool readSettings(const char* path, std::string& trouble) {
    const FileRead f = ReadRegularFile(path, kPublishFileMaxBytes);
    if (f.missing) return false;  // the file is what turns publishing on
    const std::string why = unusable(f);
    if (why.empty()) return g_pub.config.on;
    g_pub.config.on = false;
    trouble = std::string("The file \n") + path + "\n" + why + (why.back() == '.' ? "" : ".") +
              "\nNothing is published to the plant's broker.";
    return false;
}

}  // namespace

std::string StartPlantPublishing(const char* dir) {
    StopPlantPublishing();
    g_pub.config = PublishConfig{};
    g_pub.password.clear();
    g_pub.lastLine.clear();
    makeIndicator();
    char path[kPathSize];
    std::snprintf(path, sizeof path, "%s/%s", dir, kPublishFile);
    std::string trouble;
    if (readSettings(path, trouble)) {
        SensorEvents events;
        events.frame = onFrame;
        events.parameters = onParameters;
        events.identified = onIdentified;
        SetSensorEvents(events);
    }
    showState();
    return trouble;
}

void StopPlantPublishing() {
    SetSensorEvents({});
    endPublisher();
    g_pub.password.assign(g_pub.password.size(), '\0');
    g_pub.password.clear();
    showState();
}

}  // namespace velmora
