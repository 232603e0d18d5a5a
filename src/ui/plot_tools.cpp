// The operator's own tools on a live graph: FREEZE holds the picture while the measurement
// goes on, PNG saves the graph as it is shown. They sit in the plot's top right corner, in
// the title's row, and answer a right click with their help like every other control.
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>

#include "ui/plots.h"
#include "ui/toolkit.h"

namespace ui {

namespace {

constexpr const char* kHelpTitle = "INFO!";
constexpr const char* kFreezeHelp =
    " Holds the graph as it is while the measurement goes on. Click again to show the latest "
    "values.";
constexpr const char* kPngHelp = " Saves the graph as it is shown as a PNG picture.";

// A right click on a tool shows its help; the plot's own help stays with the plot.
class ToolHelp : public QObject {
public:
    ToolHelp(QObject* parent, const char* help) : QObject(parent), help_(help) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ContextMenu) return true;
        if (e->type() != QEvent::MouseButtonPress) return false;
        if (static_cast<QMouseEvent*>(e)->button() != Qt::RightButton) return false;
        messagePopup(kHelpTitle, help_);
        return true;
    }

private:
    const char* help_;
};

// A file name from the graph's title: "R/G/B" becomes "R-G-B.png".
QString pictureName(const QString& title) {
    QString name;
    for (QChar ch : title.trimmed()) name += ch.isLetterOrNumber() ? ch : QChar('-');
    return (name.isEmpty() ? QStringLiteral("graph") : name) + QStringLiteral(".png");
}

class PlotTools : public QWidget {
public:
    explicit PlotTools(LivePlot* plot) : QWidget(plot), plot_(plot) {
        setObjectName("plotTools");
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        QFont small = font();
        small.setPointSizeF(7);
        freeze_ = addTool(row, "FREEZE", kFreezeHelp, small);
        freeze_->setObjectName("freeze");
        freeze_->setCheckable(true);
        connect(freeze_, &QToolButton::toggled, this, [this](bool on) { plot_->setFrozen(on); });
        QToolButton* png = addTool(row, "PNG", kPngHelp, small);
        png->setObjectName("png");
        connect(png, &QToolButton::clicked, this, [this] { savePicture(); });
        adjustSize();
        plot->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) place();
        return false;
    }

private:
    QToolButton* addTool(QHBoxLayout* row, const char* text, const char* help, const QFont& f) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromLatin1(text));
        b->setFont(f);
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(QString::fromLatin1(help).trimmed());
        b->installEventFilter(new ToolHelp(b, help));
        row->addWidget(b);
        return b;
    }

    void place() {
        move(plot_->width() - width() - 3, 2);
        raise();
    }

    void savePicture() {
        char path[4096];
        const QByteArray name = pictureName(plot_->title()).toUtf8();
        if (saveFileSelectPopup(name.constData(), "*.png", "Save the graph as PNG", path,
                                int(sizeof path)) == FileNone)
            return;
        if (!plot_->savePicture(QString::fromLocal8Bit(path)))
            messagePopup("Error", QStringLiteral("Cannot write %1.")
                                      .arg(QString::fromLocal8Bit(path))
                                      .toUtf8()
                                      .constData());
    }

    LivePlot* plot_;
    QToolButton* freeze_;
};

}  // namespace

void LivePlot::addFreezeAndExport() {
    for (QObject* o : children())
        if (dynamic_cast<PlotTools*>(o)) return;  // findChild would take any widget for one
    new PlotTools(this);
}

QPixmap LivePlot::picture() {
    const qreal ratio = devicePixelRatioF();
    QPixmap pm((QSizeF(size()) * ratio).toSize());
    pm.setDevicePixelRatio(ratio);
    render(&pm, QPoint(), QRegion(), RenderFlags(DrawWindowBackground));
    return pm;
}

bool LivePlot::savePicture(const QString& path) {
    return !path.isEmpty() && picture().toImage().save(path, "PNG");
}

}  // namespace ui
