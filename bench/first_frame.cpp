// A Qt generic plugin for the start-up benchmark. The benchmark loads it into
// the unchanged program through Qt's own plugin mechanism
// (QT_PLUGIN_PATH=<dir holding generic/>, QT_QPA_GENERIC_PLUGINS=dscalcfirstframe);
// without those variables no program ever loads it.
//
// It watches every event the application delivers. The first paint event
// means the widget repaint manager is drawing the first frame; a queued call
// then runs once that frame has been drawn and flushed to the platform's
// backing store and the event loop is back. At that moment it writes one line
// to the file descriptor named by DSCALC_FIRST_FRAME_FD:
//
//     <CLOCK_MONOTONIC at the first frame, ns> <VmHWM, kB>
//
// and ends the process at once, so that nothing after the first frame (the
// window's own teardown included) is counted.
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QMetaObject>
#include <QObject>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// The process's peak resident set so far, kB, from /proc/self/status; -1
// where it cannot be read. This is the high-water mark of this program's own
// address space, not of the process image it was started from.
long PeakResidentKilobytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kilobytes = -1;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kilobytes = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kilobytes;
}

class FirstFrameWatch : public QObject {
public:
    explicit FirstFrameWatch(int fd) : fd_(fd) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint) {
            seen_ = true;
            QMetaObject::invokeMethod(
                this, [this] { Report(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Report() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
        const std::string line =
            std::to_string(ns) + " " + std::to_string(PeakResidentKilobytes()) + "\n";
        [[maybe_unused]] const ssize_t written = ::write(fd_, line.data(), line.size());
        std::_Exit(0);
    }

    int fd_;
    bool seen_ = false;
};

}  // namespace

class DscalcFirstFramePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "first_frame.json")

public:
    QObject* create(const QString& key, const QString&) override {
        if (key.compare("dscalcfirstframe", Qt::CaseInsensitive) != 0) return nullptr;
        const char* fdText = std::getenv("DSCALC_FIRST_FRAME_FD");
        QCoreApplication* app = QCoreApplication::instance();
        if (!fdText || !app) return nullptr;
        auto* watch = new FirstFrameWatch(std::atoi(fdText));
        app->installEventFilter(watch);
        return watch;
    }
};

#include "first_frame.moc"
