/*
 * Edits four refresh periods in a working copy, m_curT, and touches the engine only on save.
 * viewWillAppear() fills the copy from the engine, didSelectRow() changes one entry at a time, and
 * rightBtnAction() writes back the entries that differ. Since each appearance reloads the copy,
 * edits that were not saved are dropped. Entry k - 1 belongs to timer k throughout.
 */
#include "ui/settings/RefreshRateSettings.h"

#include "market/engine/DataEngine.h"
#include "platform/PlistStore.h"
#include "platform/Timer.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/settings/SettingsLog.h"
#include "ui/shell/Palette.h"
#include "util/Util.h"

#include <algorithm>

namespace {

const QColor kRrsBackground = palette::kSettingsBackground;
const QColor kRrsLightGrey = palette::kSettingsLightText;

// Returns a reference into the engine, so assigning to the result changes the engine's period.
// Numbers other than 1 to 3 give t4; the callers here pass 1 to 4.
float& rrsPeriod(DataEngine& engine, int timer)
{
    switch (timer) {
    case 1: return engine.t1;
    case 2: return engine.t2;
    case 3: return engine.t3;
    default: return engine.t4;
    }
}

Label* rrsLabel(View* root, const RectF& frame, const QString& text, const QFont& font, const QColor& color,
                int lines)
{
    auto* label = new Label(frame);
    label->setText(text);
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(Qt::transparent);
    label->setNumberOfLines(lines);
    root->addSubview(label);
    return label;
}

} // namespace

// Both lists are tied to other tables by position. Name row 0 edits t1 and row 3 edits t4, while
// the rate texts must stay in step with kRateSeconds: row 2 reads 15秒 and stands for 15.
RefreshRateSettings::RefreshRateSettings()
    : WheelSettingsController({{QStringLiteral("列表刷新率"), QStringLiteral("分时刷新率"), QStringLiteral("K线刷新率"),
                                QStringLiteral("首页刷新率")},
                               {QStringLiteral("5秒"), QStringLiteral("10秒"), QStringLiteral("15秒"),
                                QStringLiteral("30秒"), QStringLiteral("60秒")}},
                              {190, 110})
{
}

int RefreshRateSettings::rateRowOf(int seconds)
{
    for (size_t row = 0; row < kRateSeconds.size(); ++row) {
        if (kRateSeconds[row] == seconds)
            return int(row);
    }
    // Row 0 is also the row of 5 seconds, so the result alone can't tell a 5 from an unlisted
    // period: 30 gives 3, while 5 and 20 both give 0.
    return 0;
}

void RefreshRateSettings::loadSelfView()
{
    const RectF frame = Screen::main().applicationFrame();
    const qreal w = frame.width();
    const qreal h = frame.height();
    const qreal s = TitleView::statusBarThickness();
    View* root = coverRoot(frame, kRrsBackground);

    // The extra 15 in the height makes up for the start at -15, so the picture ends at h - 84,
    // where the bottom bar begins.
    auto* background = new ImageView(RectF(0, -15, w, h - 84 + 15));
    background->setImage(Image::named(QStringLiteral("UP-86.png")));
    background->setContentMode(ImageView::ContentMode::ScaleToFill);
    root->addSubview(background);

    // Centred 110 above h - 84 - s, the wheels of height 180 reach from 200 to 20 above that line.
    // The two captions at 235, 30 high, end 5 points over them.
    addPicker(root, RectF(0, 0, w - 20, 180))->setCenter(PointF(w / 2, h - 84 - s - 110));

    rrsLabel(root, RectF(25, 25, 160, 30), QStringLiteral("当前设置信息"), Fonts::boldSystemFont(16), kRrsLightGrey, 1);
    // Each label holds two lines, so the captions run by column: timers 1 and 3 on the left, 2 and
    // 4 on the right. refreshSettingsInfo() must pair the values the same way.
    rrsLabel(root, RectF(25, 50, 100, 60), QStringLiteral("列表刷新率：\nK 线刷新率："), Fonts::systemFont(15),
             kRrsLightGrey, 2);
    rrsLabel(root, RectF(170, 50, 100, 60), QStringLiteral("分时刷新率：\n首页刷新率："), Fonts::systemFont(15),
             kRrsLightGrey, 2);
    m_curSettings1 = rrsLabel(root, RectF(115, 50, 35, 60), QString(), Fonts::systemFont(15), kRrsLightGrey, 2);
    m_curSettings2 = rrsLabel(root, RectF(260, 50, 35, 60), QString(), Fonts::systemFont(15), kRrsLightGrey, 2);
    m_curSettings1->setTextAlignment(TextAlignment::Right);
    m_curSettings2->setTextAlignment(TextAlignment::Right);
    rrsLabel(root, RectF(25, h - 84 - s - 235, 120, 30), QStringLiteral("栏目选择"), Fonts::boldSystemFont(16),
             palette::kHintText, 1);
    rrsLabel(root, RectF(215, h - 84 - s - 235, 120, 30), QStringLiteral("频率选择"), Fonts::boldSystemFont(16),
             palette::kHintText, 1);

    showTitle(QStringLiteral("刷新频率设置"));
    showNavRightSaveBtn();
    loadBottomBar(root, h - 84, w);
}

void RefreshRateSettings::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    DataEngine* engine = DataEngine::Instance();
    // The cast drops the fraction that marks the timer, so 15.1 is edited as 15.
    for (int k = 1; k <= 4; ++k)
        m_curT[size_t(k - 1)] = int(rrsPeriod(*engine, k));
    m_rateRowIndex = rateRowOf(m_curT[0]);
    if (PickerView* wheel = picker()) {
        wheel->reloadAllComponents();
        wheel->selectRow(m_nameRowIndex, 0, false);
        wheel->selectRow(m_rateRowIndex, 1, false);
    }
    refreshSettingsInfo();
}

void RefreshRateSettings::refreshSettingsInfo()
{
    // With m_curT holding 5, 10, 15 and 30, the left label shows 5 and 15, the right one 10 and
    // 30.
    if (m_curSettings1)
        m_curSettings1->setText(QStringLiteral("%1秒\n%2秒").arg(m_curT[0]).arg(m_curT[2]));
    if (m_curSettings2)
        m_curSettings2->setText(QStringLiteral("%1秒\n%2秒").arg(m_curT[1]).arg(m_curT[3]));
}

void RefreshRateSettings::rightBtnAction(View* sender)
{
    Q_UNUSED(sender);
    DataEngine* engine = DataEngine::Instance();
    for (int k = 1; k <= 4; ++k) {
        float& period = rrsPeriod(*engine, k);
        const int edited = m_curT[size_t(k - 1)];
        // Comparing whole seconds lets an untouched timer run on: a stored 15.1 against an edited
        // 15 counts as unchanged and is not restarted.
        if (int(period) == edited)
            continue;
        // Timer 2 at 30 seconds becomes 30.2. The added 0.1 to 0.4 never reaches the next whole
        // second, so truncation gives back the chosen rate, and timers set to the same rate still
        // have different periods.
        period = float(double(edited) + 0.1 * k);
        // A timer that exists is handed to the engine with its new period; the direct file write
        // below is for the case without one.
        if (Timer* timer = engine->updatetimer(k)) {
            engine->changeTimertime(timer, period);
            continue;
        }
        // The timers run only after the start; the period is kept for it.
        const QString path = Util::getFilePath(QStringLiteral("user.plist"));
        // The whole map is read, changed and written back, so the other keys in the file survive.
        // If nothing can be read, an empty map is the start.
        QVariantMap user = PlistStore::readFile(path).value_or(QVariant()).toMap();
        user.insert(QStringLiteral("Timer%1").arg(k), DataEngine::plistReal(period));
        if (!PlistStore::writeFile(path, user, true))
            qCWarning(lcSettings) << "user.plist could not be written";
    }
}

void RefreshRateSettings::didSelectRow(PickerView& picker, int row, int component)
{
    // Turning the name wheel edits nothing; it moves the rate wheel to the rate held for that
    // name.
    if (component == 0) {
        m_nameRowIndex = row;
        if (row >= 0 && row < 4) {
            const int seconds = m_curT[size_t(row)];
            // A period outside the five rates, such as 20, leaves the rate wheel where it stands.
            // Without this check rateRowOf() would move it to 5 seconds, which is not the period
            // in use.
            if (std::find(kRateSeconds.begin(), kRateSeconds.end(), seconds) != kRateSeconds.end()) {
                m_rateRowIndex = rateRowOf(seconds);
                picker.reloadComponent(1);
                picker.selectRow(m_rateRowIndex, 1, true);
            }
        }
        return;
    }
    if (component == 1) {
        m_rateRowIndex = row;
        // Both rows are checked before they index the arrays. Name row 2 with rate row 3 sets
        // m_curT[2] to 30, which stays in the copy until the save button is used.
        if (row >= 0 && row < int(kRateSeconds.size()) && m_nameRowIndex >= 0 && m_nameRowIndex < 4)
            m_curT[size_t(m_nameRowIndex)] = kRateSeconds[size_t(row)];
        refreshSettingsInfo();
    }
}
