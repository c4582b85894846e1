#pragma once
// What the application may know about the machine it runs on.
// All functions are thread-safe.

#include <QtCore/QString>

class DeviceInfo {
public:
    DeviceInfo() = delete;

    // Fixed model text of this desktop build, e.g. "QNV Desktop (x86_64)".
    [[nodiscard]] static QString model();
    // Host operating system name and version, e.g. "debian", "12".
    [[nodiscard]] static QString systemName();
    [[nodiscard]] static QString systemVersion();
    // The phone-platform version the screens compare against their fixed
    // thresholds (5, 6, 7, 8). The desktop build behaves as 8.0; the
    // environment variable QNV_PLATFORM_VERSION may set another value.
    [[nodiscard]] static double platformVersion();

    // A stable identifier of this installation: 36 characters in the upper
    // case UUID form. Derived once from /etc/machine-id through a one-way
    // digest (so the machine id itself never leaves the machine), or random
    // where there is none; kept in the user defaults under
    // kIdentifierDefaultsKey and returned from there afterwards.
    [[nodiscard]] static QString identifier();
    static const QString kIdentifierDefaultsKey;
};
