// Test entry point: runs the widgets on Qt's offscreen platform unless told otherwise.
#include <gtest/gtest.h>

#include <QApplication>

namespace {
QtMessageHandler g_previous = nullptr;
// The offscreen platform cannot raise windows and says so every time; that is expected.
void quietHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    if (msg.contains("does not support raise()") || msg.contains("XDG_RUNTIME_DIR")) return;
    if (g_previous) g_previous(type, ctx, msg);
}
}  // namespace

int main(int argc, char** argv) {
    g_previous = qInstallMessageHandler(quietHandler);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
