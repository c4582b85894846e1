#pragma once
// Network reachability of the default route, as the phone platform's flags
// described it.
//
// On the desktop the network counts as reachable over Wi-Fi unless the
// environment variable QNV_NETWORK says otherwise:
//   "wifi"  reachable, not transient
//   "wwan"  reachable over a transient (mobile) connection
//   "none"  not reachable
// Tests may also set an override in code, which wins over the environment.
// Thread-safe.

#include <optional>

struct ReachabilityFlags {
    bool reachable = false;
    bool connectionRequired = false;
    // A transient (mobile, WWAN) connection.
    bool transientConnection = false;
    bool isWWAN = false;

    // Reachable without a connection having to be made first.
    [[nodiscard]] bool isUsable() const { return reachable && !connectionRequired; }
    bool operator==(const ReachabilityFlags&) const = default;
};

class Reachability {
public:
    Reachability() = delete;

    [[nodiscard]] static ReachabilityFlags flags();
    static void setOverride(std::optional<ReachabilityFlags> flags);

    [[nodiscard]] static ReachabilityFlags wifi();
    [[nodiscard]] static ReachabilityFlags wwan();
    [[nodiscard]] static ReachabilityFlags none();
};
