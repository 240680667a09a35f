// For Qt tests under the offscreen platform: drops the one warning that
// platform prints for every fixed-size window, and passes on the rest.
#pragma once

#include <QtGlobal>

namespace dscalc::testing {

inline QtMessageHandler previousHandler = nullptr;

inline void QuietOffscreenHandler(QtMsgType type, const QMessageLogContext& context,
                                  const QString& message) {
    if (message == QLatin1String("This plugin does not support propagateSizeHints()")) return;
    if (previousHandler) previousHandler(type, context, message);
}

inline void QuietenOffscreenPlatform() {
    previousHandler = qInstallMessageHandler(QuietOffscreenHandler);
}

}  // namespace dscalc::testing
