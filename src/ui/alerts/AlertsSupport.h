#pragma once
// What the price-alert screens share: the push service's retry answer and
// its notice, the browser opener and the status-bar height.
//
// Main thread only.

#include <QtCore/QString>
#include <QtCore/QUrl>

namespace alerts {

// Answer sub-type of the push service: send the request again with the
// extension attribute 0.
inline constexpr int kPushRetry = 309;

// The notice after a second 309 in a row.
inline const QString kRetryFailedText = QStringLiteral("预警服务暂时无法处理您的请求，请稍后再试。");
void showRetryFailed();

// The smaller side of the status bar's frame.
[[nodiscard]] double statusBarHeight();

// The browser (table entry 8) brought back or shown, loading the page with
// the title and code in its title view.
void openBrowser(const QUrl& url, const QString& title, const QString& code);

} // namespace alerts
