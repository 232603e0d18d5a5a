// The room of a grown window: where its controls and pages go when it is larger than the
// panel table's default size. The tables say which controls grow (Grow flags); everything
// else follows from their places at the default size, so a page's layout is still read in
// its table alone.
#include <QLabel>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ui/internal.h"

namespace ui {

namespace {

constexpr int kCaptionHeight = 16;  // as built: the label strip above a control

// One direction of a panel. The stretches covered by growing pieces share the extra room
// evenly; the stretches between and beside them keep their length. A coordinate of the
// default layout maps to the grown one through it. The map never runs backwards and gains
// at least as much as it travels, so pieces apart at the default size stay apart.
class Axis {
public:
    void addSpan(int from, int to) {
        if (to > from) spans_.emplace_back(from, to);
    }
    void share(int extra) {
        std::sort(spans_.begin(), spans_.end());
        std::vector<std::pair<int, int>> merged;
        for (const auto& s : spans_) {
            if (!merged.empty() && s.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, s.second);
            else
                merged.push_back(s);
        }
        spans_ = std::move(merged);
        int covered = 0;
        for (const auto& s : spans_) covered += s.second - s.first;
        gain_ = covered > 0 && extra > 0 ? double(extra) / covered : 0;
    }
    double map(double v) const {
        double covered = 0;
        for (const auto& s : spans_) {
            if (v <= s.first) break;
            covered += std::min<double>(v, s.second) - s.first;
        }
        return v + gain_ * covered;
    }
    // A growing piece: both ends follow the map. A fixed one keeps its length, centred where
    // the map puts its middle.
    std::pair<int, int> place(int at, int length, bool grows) const {
        if (grows) {
            const int from = int(std::lround(map(at)));
            return {from, int(std::lround(map(at + length))) - from};
        }
        return {int(std::lround(map(at + length / 2.0) - length / 2.0)), length};
    }

private:
    std::vector<std::pair<int, int>> spans_;
    double gain_ = 0;
};

// A control or a page at its default place.
struct Piece {
    QRect home;
    int grow;
    Control* control;  // nullptr for a page
    Panel* page;       // nullptr for a control
};

std::vector<Piece> piecesOf(const Panel* p) {
    std::vector<Piece> pieces;
    const PanelDef& def = *p->def;
    for (int i = 0; i < def.controlCount; ++i) {
        const ControlDef& d = def.controls[i];
        Control* c = control(d.id);
        if (c && c->panel == p->handle && c->def == &d)
            pieces.push_back({QRect(d.left, d.top, d.width, d.height), d.grow, c, nullptr});
    }
    for (Panel* page : placedPages(p->handle))
        pieces.push_back({QRect(page->homeLeft, page->homeTop, page->def->width, page->def->height),
                          page->def->grow, nullptr, page});
    return pieces;
}

void placeControl(Control* c, const QRect& r) {
    const ControlDef& d = *c->def;
    if (c->body->geometry() == r) return;
    c->body->setGeometry(r);
    if (c->caption && c->caption->parentWidget() == c->body->parentWidget())
        c->caption->setGeometry(r.left(), r.top() - kCaptionHeight - 1, r.width(), kCaptionHeight);
    if (c->table && (d.grow & (GrowX | StretchX))) spreadColumns(c, r.width());
    if ((d.grow & ScaleText) && d.fontSize > 0) {
        const double scale = std::min(double(r.width()) / d.width, double(r.height()) / d.height);
        QFont f = c->body->font();
        f.setPixelSize(std::max(1, int(std::lround(d.fontSize * scale))));
        c->body->setFont(f);
    }
}

}  // namespace

void layOutPanel(Panel* p) {
    if (!p || !p->def || !p->widget) return;
    const std::vector<Piece> pieces = piecesOf(p);
    const int extraX = p->widget->width() - p->def->width;
    const int extraY = p->widget->height() - p->def->height;
    // The extra width is shared over the whole panel. The extra height goes to the growing
    // controls of the piece's column: those above or below it, and with them every growing
    // control beside or above those (a grid of graphs grows alike). Pages side by side in a
    // window each take all of it: a control under a page (SEND, GET under the settings
    // pages) moves with that page's bottom edge.
    Axis x;
    for (const Piece& q : pieces)
        if (q.grow & GrowX) x.addSpan(q.home.left(), q.home.left() + q.home.width());
    x.share(extraX);
    auto acrossX = [](const QRect& a, const QRect& b) {
        return a.left() <= b.right() && b.left() <= a.right();
    };
    auto acrossY = [](const QRect& a, const QRect& b) {
        return a.top() <= b.bottom() && b.top() <= a.bottom();
    };
    for (const Piece& piece : pieces) {
        std::vector<const Piece*> column;
        for (const Piece& q : pieces)
            if ((q.grow & GrowY) && acrossX(q.home, piece.home)) column.push_back(&q);
        for (size_t i = 0; i < column.size(); ++i) {
            if (!column[i]->control) continue;
            for (const Piece& q : pieces)
                if ((q.grow & GrowY) && q.control &&
                    std::find(column.begin(), column.end(), &q) == column.end() &&
                    (acrossX(q.home, column[i]->home) || acrossY(q.home, column[i]->home)))
                    column.push_back(&q);
        }
        Axis y;
        for (const Piece* q : column) y.addSpan(q->home.top(), q->home.top() + q->home.height());
        y.share(extraY);
        const auto [left, width] =
            x.place(piece.home.left(), piece.home.width(), piece.grow & (GrowX | StretchX));
        const auto [top, height] =
            y.place(piece.home.top(), piece.home.height(), piece.grow & GrowY);
        const QRect r(left, top, width, height);
        if (piece.control) {
            placeControl(piece.control, r);
        } else {
            piece.page->widget->setGeometry(r);
            // A hidden page hears of its new size only when shown: place its controls now.
            layOutPanel(piece.page);
        }
    }
}

}  // namespace ui
