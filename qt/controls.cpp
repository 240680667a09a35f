// One widget for each kind of control of a form (labels, fields, buttons,
// radio buttons and check boxes here; memo columns, tables, plots and images
// in files of their own), and what every control's widget takes alike: its
// font, place, tooltip, its name for a screen reader and its focus.
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QProgressBar>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <algorithm>

#include "binding.h"
#include "common/ui/names.h"
#include "image_view.h"
#include "internal.h"

namespace dscalc::qt {

Qt::Alignment AlignmentOf(const ui::Control& control) {
    switch (control.Alignment()) {
    case ui::Align::Right:
        return Qt::AlignRight;
    case ui::Align::Center:
        return Qt::AlignHCenter;
    case ui::Align::Auto:
    case ui::Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

namespace {

// A result is read out by its name and its value ("Position Angle: 67.384"),
// so that a screen reader announces the figure and not the caption alone;
// an empty result by its name only.
bool SpeaksValue(const ui::Control& control) {
    return ui::HoldsValue(control) &&
           (control.Bold() || control.Kind() == ui::ControlKind::ReadOnlyEdit);
}

// A figure worked out: a result label, or a bold label showing one.
bool IsResult(const ui::Control& control) {
    return control.Kind() == ui::ControlKind::ResultLabel ||
           (control.Kind() == ui::ControlKind::Label && control.Bold());
}

QString SpokenName(const QString& name, const ui::Control& control) {
    const QString value = ToQ(control.Text()).trimmed();
    if (value.isEmpty()) return name;
    // A result of readings changed since is said to be out of date with its
    // figure, as it is shown dimmed.
    const bool outOfDate = IsResult(control) && control.GetForm().ResultsOutOfDate();
    return name + ": " + value + (outOfDate ? ", out of date" : "");
}

// Gives a result widget its name with the current value. QWidget tells the
// accessibility bridge of a new name (a NameChanged event), which makes a
// screen reader speak the new figure; an unchanged name is not said again.
void Announce(QWidget* widget, const QString& name, const ui::Control& control) {
    const QString spoken = SpokenName(name, control);
    if (widget->accessibleName() != spoken) widget->setAccessibleName(spoken);
}

// The same at a change of the result: its name is worked out again, since a
// result may be named by a unit or a meridian its window shows beside it
// only once it is worked out ("Separation: seconds of arc"), as the copied
// results name it.
void AnnounceChange(QWidget* widget, const ui::Control& control) {
    Announce(widget, ToQ(ui::NameOf(control)), control);
}

QRect ToQRect(const ui::Rect& r) { return QRect(r.left, r.top, r.width, r.height); }

// A result label keeps its right edge: a text wider than the design width
// grows to the left instead of being cut.
void PlaceResultLabel(QLabel* label, const ui::Rect& design) {
    const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text()) + 2;
    const int width = std::max(design.width, needed);
    label->setGeometry(design.Right() - width, design.top, width, design.height);
}

// A line that says what happened (a camera, a reason, a summary): a text
// wider than the line wraps where the line has room for more rows of text,
// and is otherwise cut after its last whole word with "…"; the whole text
// is then its tooltip and what a screen reader says of it.
class StatusLine : public QLabel {
public:
    StatusLine(const QString& text, const QString& tip, QWidget* parent)
        : QLabel(parent), tip_(tip) {
        SetWholeText(text);
    }
    void SetWholeText(const QString& text) {
        whole_ = text;
        Fit();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        Fit();
    }
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange) Fit();
    }

private:
    void Fit() {
        const QFontMetrics metrics(font());
        const int room = std::max(0, width() - 2);
        const bool fits = metrics.horizontalAdvance(whole_) <= room;
        const int rows = std::max(1, height() / std::max(1, metrics.lineSpacing()));
        setWordWrap(!fits && rows > 1);
        QString shown = whole_;
        if (!fits && (rows == 1 || heightForWidth(width()) > height())) {
            setWordWrap(false);
            shown = CutAtWord(metrics, room);
        }
        if (text() != shown) setText(shown);
        const bool cut = shown != whole_;
        setToolTip(cut || (!fits && rows > 1) ? whole_ : tip_);
        const QString spoken = cut ? whole_ : QString();
        if (accessibleName() != spoken) setAccessibleName(spoken);
    }
    // The words that fit before " …".
    QString CutAtWord(const QFontMetrics& metrics, int room) const {
        const QString ellipsis = QStringLiteral(" \u2026");
        int end = -1;
        for (int i = 0; i <= whole_.size(); ++i) {
            if (i < whole_.size() && !whole_[i].isSpace()) continue;
            if (metrics.horizontalAdvance(whole_.left(i) + ellipsis) > room) break;
            end = i;
        }
        // Not even the first word: as much of it as fits.
        if (end <= 0) return metrics.elidedText(whole_, Qt::ElideRight, room);
        return whole_.left(end).trimmed() + ellipsis;
    }

    QString whole_;
    QString tip_;
};

QWidget* CreateLabel(ui::Control& control, QWidget* parent, bool announce) {
    // A plain label is a line that wraps or is cut at a word to fit its
    // place, the whole said in its tooltip and to a screen reader.
    StatusLine* line = nullptr;
    QLabel* label = nullptr;
    if (control.Kind() == ui::ControlKind::Label && !control.Bold()) {
        line = new StatusLine(ToQ(control.Text()), ToQ(control.Tip()), parent);
        label = line;
    } else {
        label = new QLabel(ToQ(control.Text()), parent);
    }
    // Every label is read as its text (Qt would name an empty one after its
    // group box); results and status lines are heard as they change.
    const bool live = announce || control.IsStatusLine();
    MakeLive(label, control.IsStatusLine());
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(AlignmentOf(control) | Qt::AlignVCenter);
    if (control.Bold()) {
        // A result can be selected with the mouse and copied; one reached by
        // Tab, with the keyboard too (Shift and the arrows, then Ctrl+C).
        label->setTextInteractionFlags(control.TakesFocus() ? Qt::TextSelectableByMouse |
                                                                  Qt::TextSelectableByKeyboard
                                                            : Qt::TextSelectableByMouse);
        label->setCursor(Qt::IBeamCursor);
    }
    control.Observe([label, line, &control, announce, live] {
        const QString before = label->text();
        if (line) {
            line->SetWholeText(ToQ(control.Text()));
        } else {
            label->setText(ToQ(control.Text()));
        }
        if (control.Kind() == ui::ControlKind::ResultLabel) {
            // Where the window's resizing placed it, if it did.
            const QVariant placed = label->property(kPlacedRect);
            if (placed.isValid()) {
                const QRect r = placed.toRect();
                PlaceResultLabel(label, ui::Rect{r.left(), r.top(), r.width(), r.height()});
            } else {
                PlaceResultLabel(label, control.Geometry());
            }
        }
        if (announce) AnnounceChange(label, control);
        if (live) AnnounceText(label, before);
    });
    return label;
}

QWidget* CreateField(ui::Edit& model, QWidget* parent, bool announce,
                     const std::function<void(const ui::Edit&)>& pressEnter) {
    auto* edit = new Field(ToQ(model.Text()), parent);
    edit->setReadOnly(model.Kind() == ui::ControlKind::ReadOnlyEdit);
    if (edit->isReadOnly()) MakeReadOnlyText(edit);
    edit->setAlignment(AlignmentOf(model) | Qt::AlignVCenter);
    QObject::connect(edit, &QLineEdit::textChanged,
                     [&model](const QString& typed) { model.Type(typed.toStdString()); });
    // Enter presses the window's calculate button, as in a dialog.
    QObject::connect(edit, &QLineEdit::returnPressed, [&model, pressEnter] { pressEnter(model); });
    model.Observe([edit, &model, announce] {
        edit->setText(ToQ(model.Text()));
        if (announce) AnnounceChange(edit, model);
    });
    return edit;
}

QWidget* CreateButton(ui::Button& model, QWidget* parent) {
    auto* button = new QPushButton(ToQ(model.Text()), parent);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, [&model] { model.Click(); });
    // A button that fires a command is enabled as the command is.
    button->setEnabled(model.Enabled());
    model.Observe([button, &model] { button->setEnabled(model.Enabled()); });
    return button;
}

QWidget* CreateRadioButton(ui::RadioButton& model, QWidget* parent) {
    auto* radio = new QRadioButton(ToQ(model.Text()), parent);
    radio->setChecked(model.Checked());
    // A pair of radio buttons is one stop for Tab, on its checked button;
    // the arrow keys move between the two.
    const auto tabOnChecked = [radio, &model] {
        if (model.GetStyle().tabStop) {
            radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        }
    };
    tabOnChecked();
    QObject::connect(radio, &QRadioButton::toggled, [&model, tabOnChecked](bool checked) {
        model.SetChecked(checked);
        tabOnChecked();
    });
    model.Observe([radio, &model] { radio->setChecked(model.Checked()); });
    return radio;
}

QWidget* CreateCheckBox(ui::CheckBox& model, QWidget* parent) {
    auto* box = new QCheckBox(ToQ(model.Text()), parent);
    box->setChecked(model.Checked());
    QObject::connect(box, &QCheckBox::clicked, [&model](bool checked) { model.Toggle(checked); });
    model.Observe([box, &model] {
        const QSignalBlocker quiet(box);
        box->setChecked(model.Checked());
    });
    return box;
}

QWidget* CreateProgressBar(ui::ProgressBar& model, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setAccessibleName(ToQ(model.GivenName()));
    const auto show = [bar, &model] {
        // Qt takes int ranges: a per mille of the work is fine enough.
        bar->setRange(0, 1000);
        bar->setValue(model.Total() > 0 ? static_cast<int>(model.Done() * 1000 / model.Total()) : 0);
        bar->setTextVisible(model.Total() > 0);
        bar->setFormat(ToQ(model.Text()));
        bar->setAccessibleDescription(ToQ(model.Text()));
    };
    show();
    model.Observe(show);
    return bar;
}

}  // namespace

// A result of readings changed since is dimmed, drawn in the look's colour
// of disabled text, and its name says so. It stays enabled: a Tab stop a
// screen reader reaches, and its text can still be selected and copied.
void ShowResultsState(QWidget* widget, const ui::Control& control) {
    if (!IsResult(control)) return;
    const bool outOfDate = control.GetForm().ResultsOutOfDate();
    QPalette palette = widget->palette();
    const QColor ink = ColorOf(control.GetStyle().color);
    QColor dim = palette.color(QPalette::Disabled, QPalette::WindowText);
    if (dim == ink) {
        // A look without a disabled colour of its own: halfway to the
        // background.
        const QColor back = palette.color(QPalette::Window);
        dim = QColor((ink.red() + back.red()) / 2, (ink.green() + back.green()) / 2,
                     (ink.blue() + back.blue()) / 2);
    }
    palette.setColor(QPalette::WindowText, outOfDate ? dim : ink);
    widget->setPalette(palette);
    if (SpeaksValue(control)) AnnounceChange(widget, control);
}

QWidget* FormWindow::Create(ui::Control& control, QWidget* parent) {
    // A result is named with its value, kept up to date by its change hook.
    const QString name = ui::HoldsValue(control) ? ToQ(ui::NameOf(control)) : QString();
    const QString spokenName = SpeaksValue(control) ? name : QString();
    const bool announce = !spokenName.isEmpty();
    QWidget* widget = nullptr;
    switch (control.Kind()) {
    case ui::ControlKind::GroupBox: {
        auto* group = new QGroupBox(ToQ(control.Text()), parent);
        control.Observe([group, &control] { group->setTitle(ToQ(control.Text())); });
        widget = group;
        break;
    }
    case ui::ControlKind::Label:
    case ui::ControlKind::ResultLabel:
        widget = CreateLabel(control, parent, announce);
        break;
    case ui::ControlKind::Edit:
    case ui::ControlKind::ReadOnlyEdit:
        widget = CreateField(static_cast<ui::Edit&>(control), parent, announce,
                             [this](const ui::Edit& field) { PressEnter(field); });
        break;
    case ui::ControlKind::Memo:
        widget = CreateMemo(static_cast<ui::Memo&>(control), parent);
        break;
    case ui::ControlKind::Button:
        widget = CreateButton(static_cast<ui::Button&>(control), parent);
        break;
    case ui::ControlKind::Table:
        widget = CreateTable(static_cast<ui::Table&>(control), parent);
        break;
    case ui::ControlKind::Plot:
        widget = CreatePlot(static_cast<ui::Plot&>(control), parent);
        break;
    case ui::ControlKind::Image:
        widget = CreateImageView(static_cast<ui::ImageView&>(control), parent);
        break;
    case ui::ControlKind::RadioButton:
        widget = CreateRadioButton(static_cast<ui::RadioButton&>(control), parent);
        break;
    case ui::ControlKind::CheckBox:
        widget = CreateCheckBox(static_cast<ui::CheckBox&>(control), parent);
        break;
    case ui::ControlKind::ProgressBar:
        widget = CreateProgressBar(static_cast<ui::ProgressBar&>(control), parent);
        break;
    }
    widget->setFont(CalculatorFont(control.FontPixels(), control.Bold()));
    widget->setGeometry(ToQRect(control.Geometry()));
    if (!control.Tip().empty()) widget->setToolTip(ToQ(control.Tip()));
    if (announce) {
        Announce(widget, spokenName, control);
    } else if (!name.isEmpty()) {
        widget->setAccessibleName(name);
    }
    // A result reached by Tab (QLabel would take the focus by a click only).
    if (control.TakesFocus() && control.Bold() && control.Kind() != ui::ControlKind::ReadOnlyEdit)
        widget->setFocusPolicy(Qt::StrongFocus);
    if (!control.TakesFocus()) {
        // Out of the Tab order; a button or a result is still focused by a
        // click (a result then takes Ctrl+C for its selected text).
        const bool byClick = control.Kind() == ui::ControlKind::Button || control.Bold();
        widget->setFocusPolicy(byClick ? Qt::ClickFocus : Qt::NoFocus);
    }
    return widget;
}

}  // namespace dscalc::qt
