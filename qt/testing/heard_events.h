// For Qt tests: what a screen reader hears of a window, taken where the
// platform's accessibility bridge takes it (QAccessible's update handler):
// the focus moving, names and texts changing.
#pragma once

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace dscalc::testing {

class HeardEvents {
public:
    struct Heard {
        QAccessible::Event type;
        QPointer<QObject> object;
        QString text;  // the text inserted or removed, the name after a change
    };

    // Accessibility switched on, as a screen reader running does, and every
    // event recorded until the recorder goes.
    HeardEvents() {
        QAccessible::setActive(true);
        current = this;
        previous_ = QAccessible::installUpdateHandler(&Record);
    }
    ~HeardEvents() {
        QAccessible::installUpdateHandler(previous_);
        current = nullptr;
    }
    HeardEvents(const HeardEvents&) = delete;
    HeardEvents& operator=(const HeardEvents&) = delete;

    static bool Working() { return QAccessible::isActive(); }

    const QList<Heard>& Events() const { return events_; }
    void Clear() { events_.clear(); }

    // The object the last focus event named (none without one).
    QObject* LastFocus() const {
        for (qsizetype i = events_.size() - 1; i >= 0; --i) {
            if (events_[i].type == QAccessible::Focus) return events_[i].object;
        }
        return nullptr;
    }
    // The texts inserted into `object`, in order.
    QStringList Inserted(const QObject* object) const {
        QStringList texts;
        for (const Heard& heard : events_) {
            if (heard.type == QAccessible::TextInserted && heard.object == object)
                texts << heard.text;
        }
        return texts;
    }
    int Count(QAccessible::Event type, const QObject* object = nullptr) const {
        int count = 0;
        for (const Heard& heard : events_) {
            if (heard.type == type && (!object || heard.object == object)) ++count;
        }
        return count;
    }

private:
    static void Record(QAccessibleEvent* event) {
        if (!current) return;
        Heard heard{event->type(), event->object(), {}};
        if (event->type() == QAccessible::TextInserted) {
            heard.text = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
        } else if (event->type() == QAccessible::TextRemoved) {
            heard.text = static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
        } else if (event->type() == QAccessible::NameChanged) {
            if (QAccessibleInterface* node = event->accessibleInterface())
                heard.text = node->text(QAccessible::Name);
        }
        // A focus event may name an item of a table: its table is the widget.
        if (event->type() == QAccessible::Focus && event->object() == nullptr) {
            if (QAccessibleInterface* node = event->accessibleInterface()) {
                for (QAccessibleInterface* up = node; up && !heard.object; up = up->parent())
                    heard.object = up->object();
            }
        }
        current->events_ << heard;
    }

    static inline HeardEvents* current = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
    QList<Heard> events_;
};

}  // namespace dscalc::testing
