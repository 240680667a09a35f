// What a screen reader hears of a window beyond what Qt tells of its
// widgets: the lines a handler writes (results and status lines) read as
// text and announced when they change, without the focus moving to them.
//
// Qt 6.4 has no event that asks a screen reader to speak a text (an
// announcement) and exports no live-region attributes through AT-SPI. What
// it does export is a status bar's role, the text of an object with a Text
// interface and the changes of that text (AT-SPI's text-changed delete and
// insert) and of its name, which screen readers follow for status bars. A
// label gets all four here. Qt's AT-SPI bridge drops the one event that
// carries both the old and the new text (TextUpdated), so a change goes out
// as a removal of the old text and an insertion of the new.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>

#include "internal.h"

namespace dscalc::qt {

namespace {

constexpr const char* kLiveRole = "dscalcLiveRole";

// A label, or a field that only shows a result, read as text: what it shows,
// read-only (a result field is not also editable), in the role it was given.
class LiveLabel : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    LiveLabel(QWidget* shown, QAccessible::Role role) : QAccessibleWidget(shown, role) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? Shown() : name;
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    // The Text interface over what the label shows; a label has no caret.
    QString text(int start, int end) const override { return Shown().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QString Shown() const {
        if (const auto* label = qobject_cast<const QLabel*>(widget())) return label->text();
        if (const auto* field = qobject_cast<const QLineEdit*>(widget())) return field->text();
        return {};
    }
};

constexpr const char* kUnseen = "dscalcUnseen";
constexpr const char* kMainWindow = "dscalcMainWindow";

// A calculator's window: a frame to a screen reader, as an application's
// main window is, rather than the filler a plain widget is.
class MainWindow : public QAccessibleWidget {
public:
    explicit MainWindow(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}
};

// A widget that only draws (the focus frame): not there for a screen reader.
class Unseen : public QAccessibleWidget {
public:
    explicit Unseen(QWidget* widget) : QAccessibleWidget(widget, QAccessible::NoRole) {}
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

QAccessibleInterface* LiveLabelFactory(const QString&, QObject* object) {
    if (object && object->property(kUnseen).toBool() && object->isWidgetType())
        return new Unseen(static_cast<QWidget*>(object));
    if (object && object->property(kMainWindow).toBool() && object->isWidgetType())
        return new MainWindow(static_cast<QWidget*>(object));
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !(qobject_cast<QLabel*>(widget) || qobject_cast<QLineEdit*>(widget)))
        return nullptr;
    const QVariant role = widget->property(kLiveRole);
    if (!role.isValid()) return nullptr;
    return new LiveLabel(widget, static_cast<QAccessible::Role>(role.toInt()));
}

void InstallFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(LiveLabelFactory);
        return true;
    }();
    (void)installed;
}

// Qt keeps the first interface made for a widget; one made before the
// widget was marked (a label's text set as it is made tells a screen
// reader of its name) gives way to the factory's.
template <class Wanted>
void RenewInterface(QWidget* widget) {
    // Nothing asks for interfaces while no screen reader listens.
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made && !dynamic_cast<Wanted*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace

void HideFromScreenReaders(QWidget* widget) {
    InstallFactory();
    widget->setProperty(kUnseen, true);
    RenewInterface<Unseen>(widget);
}

void MarkMainWindow(QWidget* window) {
    InstallFactory();
    window->setProperty(kMainWindow, true);
    RenewInterface<MainWindow>(window);
}

void MakeLive(QLabel* label, bool statusLine) {
    InstallFactory();
    label->setProperty(
        kLiveRole, static_cast<int>(statusLine ? QAccessible::StatusBar : QAccessible::StaticText));
    RenewInterface<LiveLabel>(label);
}

void MakeReadOnlyText(QLineEdit* field) {
    InstallFactory();
    field->setProperty(kLiveRole, static_cast<int>(QAccessible::StaticText));
    RenewInterface<LiveLabel>(field);
}

void AnnounceText(QLabel* label, const QString& before) {
    const QString now = label->text();
    if (now == before) return;
    if (!before.isEmpty()) {
        QAccessibleTextRemoveEvent removed(label, 0, before);
        QAccessible::updateAccessibility(&removed);
    }
    if (!now.isEmpty()) {
        QAccessibleTextInsertEvent inserted(label, 0, now);
        QAccessible::updateAccessibility(&inserted);
    }
}

}  // namespace dscalc::qt
