#pragma once
// The colours of the screens, by what they colour. Every screen takes its
// colours from here, by role: two places that colour the same thing share
// one name, and a new screen picks the role it shows rather than a hue.
//
// The colours are made while compiling (no start-up code), so constants in
// other files may be made from them in any order.

#include "util/Color.h"

#include <QtGui/QColor>

namespace palette {

// The colour of red, green, blue and alpha fractions (0..1), exactly as
// QColor::fromRgbF makes it from the same numbers.
constexpr QColor rgbF(double red, double green, double blue, double alpha = 1)
{
    const auto channel = [](double f) {
        const float v = float(f);
        return ushort(v > 1.0f ? 65535 : v > 0.0f ? int(v * 65535.0f + 0.5f) : 0);
    };
    return QColor(QColor::Rgb, channel(alpha), channel(red), channel(green), channel(blue));
}

// A grey of the white level (0..1), as rgbF makes it.
constexpr QColor grey(double white, double alpha = 1)
{
    return rgbF(white, white, white, alpha);
}

// The record's colour as the views paint it.
constexpr QColor fromColor(const Color& color)
{
    return rgbF(color.red, color.green, color.blue, color.alpha);
}

// The colour with another alpha (clamped to 0..1).
inline QColor withAlpha(QColor color, double alpha)
{
    const float a = float(alpha);
    color.setAlphaF(a > 1.0f ? 1.0f : a > 0.0f ? a : 0.0f);
    return color;
}

// --- Price moves -----------------------------------------------------------------

// The records' colours of a price above, and below, the one it is compared
// with (util's up/down colours).
inline constexpr QColor kRise = fromColor(colors::kRed);
inline constexpr QColor kFall = fromColor(colors::kGreen);
inline constexpr QColor kFlat = fromColor(colors::kWhite);

// --- Screens ---------------------------------------------------------------------

// Behind a whole screen (market and trading).
inline constexpr QColor kScreenBackground = QColor(0, 0, 0);
// A title or a caption on a dark screen.
inline constexpr QColor kCaptionText = QColor(255, 255, 255);
// A light page's text.
inline constexpr QColor kPageText = QColor(0, 0, 0);
// A light page (settings-like screens, menus' cards).
inline constexpr QColor kPageBackground = QColor(255, 255, 255);
// The waiting text and the "no records" text of a list.
inline constexpr QColor kEmptyListText = rgbF(0.5, 0.5, 0.5);
// A hint under a field or a secondary line on a light page.
inline constexpr QColor kHintText = QColor(160, 160, 164);
// A word that warns (a rule, a red mark on a list).
inline constexpr QColor kAlertText = rgbF(1, 0, 0);

// --- Trading forms ---------------------------------------------------------------

// Behind an order or request form.
inline constexpr QColor kFormBackground = rgbF(0.2, 0.2, 0.2);
// Behind the query screens' panels (assets, histories, wealth centre).
inline constexpr QColor kQueryBackground = rgbF(0.87, 0.87, 0.87);
// A form's label: a caption or a value written on the form.
inline constexpr QColor kFormText = QColor(255, 255, 255);
// A unit after a field ("港币").
inline constexpr QColor kUnitText = grey(0.7);
// The text typed into a form's field.
inline constexpr QColor kFieldText = QColor(0, 0, 0);
// A field's face.
inline constexpr QColor kFieldBackground = QColor(255, 255, 255);
// A field the user cannot change (filled in by the form).
inline constexpr QColor kReadOnlyFieldBackground = rgbF(0.7, 0.7, 0.7);
// A value shown in a shaded box on a form (contract name, option values):
// darker than the slate behind it, so the form's white text reads on it
// (a light grey box left white text at about 2.9:1).
inline constexpr QColor kValueBoxBackground = grey(0.25);
// A value shown in a light box on the bank wealth form.
inline constexpr QColor kBankValueBackground = rgbF(0.85, 0.85, 0.85);
// The shaded box of an amount still available.
inline constexpr QColor kAvailableBoxBackground = rgbF(0.5, 0.5, 0.5);
// A caption box on the collateral forms.
inline constexpr QColor kCaptionBoxBackground = QColor(0, 0, 0);
// The lines between a dark form's rows.
inline constexpr QColor kFormSeparator = rgbF(0.5, 0.5, 0.5, 0.5);
// Figures coloured by a move on a slate (the quote panel under the
// HK-connect order form, the margin positions list): a darker slate, top
// to bottom, on which they stay readable (at least 4.5:1). No red, nor the
// records' green, reaches that on the plain slate's light top, so the
// panel is darker and a rise on it a lighter red; a fall keeps the
// records' green.
inline constexpr QColor kQuotePanelTop = rgbF(0.18, 0.20, 0.23);
inline constexpr QColor kQuotePanelMiddle = rgbF(0.13, 0.15, 0.18);
inline constexpr QColor kQuotePanelBottom = rgbF(0.08, 0.10, 0.13);
inline constexpr QColor kQuotePanelRise = QColor(255, 110, 110);
inline constexpr QColor kQuotePanelFall = kFall;
// A price move written on a dark order form: its quote strip (最新, 涨停
// ...) on the form's grey and its five-level boards (on the quote panel's
// slate, or the option form's dark board). The records' red reads at about
// 3.2:1 on the form's grey, so a rise is the panel's lighter red there too.
inline constexpr QColor kFormRise = kQuotePanelRise;
inline constexpr QColor kFormFall = kFall;
// A form's panel on the query background (the cash product forms).
inline constexpr QColor kFormPanelBackground = rgbF(0.5, 0.5, 0.5);
// A light button on a panel and its title.
inline constexpr QColor kPanelButtonFace = QColor(255, 255, 255);
inline constexpr QColor kPanelButtonText = QColor(0, 0, 0);
// The date forms: their table, the 确定 button and its title.
inline constexpr QColor kDateFormBackground = rgbF(0.1, 0.1, 0.1);
inline constexpr QColor kDateButtonFace = grey(0.9);
inline constexpr QColor kDateButtonText = QColor(0, 0, 0);
// The date picker's tool bar and its buttons' titles.
inline constexpr QColor kPickerBarBackground = QColor(0, 0, 0);
inline constexpr QColor kPickerBarText = QColor(255, 255, 255);
inline constexpr QColor kPickerBackground = QColor(255, 255, 255);
// The waiting panel: the dimmed screen and the panel (its alpha is the
// panel's opacity).
inline constexpr QColor kHudDim = rgbF(0, 0, 0, 0.5);
inline constexpr QColor kHudPanel = QColor(0, 0, 0);
// A shadow under a raised view.
inline constexpr QColor kShadow = QColor(0, 0, 0);
// The trading tool bar: its face and its items.
inline constexpr QColor kToolbarBackground = QColor(0, 0, 0);
inline constexpr QColor kToolbarText = QColor(255, 255, 255);

// --- Trading menus and lists -----------------------------------------------------

// The label menus: a white card, black rows and thin grey lines.
inline constexpr QColor kMenuBackground = QColor(255, 255, 255);
inline constexpr QColor kMenuText = QColor(0, 0, 0);
inline constexpr QColor kMenuSeparator = rgbF(0.7, 0.7, 0.7, 0.5);
// The dark trading tables (the table screens' lists).
inline constexpr QColor kTableBackground = rgbF(0.093, 0.093, 0.093);
inline constexpr QColor kTableSeparator = rgbF(0.275, 0.275, 0.275, 0.3);
inline constexpr QColor kTableText = QColor(255, 255, 255);
// A grid list: column titles, the key (first) column, other cells.
inline constexpr QColor kColumnTitleText = QColor(255, 255, 255);
inline constexpr QColor kKeyColumnText = rgbF(1, 1, 0);
inline constexpr QColor kCellText = QColor(255, 255, 255);
// The grid list's header strip, its text, lines and the row cursor.
inline constexpr QColor kListHighlight = QColor(2, 114, 237);
// The header is a dark slate: the orange titles read on it at 5:1 (on the
// lighter slate of the bars they read at about 2.7:1).
inline constexpr QColor kListHeaderBackground = rgbF(0.20, 0.22, 0.25, 1);
inline constexpr QColor kListHeaderText = rgbF(0.9, 0.6, 0.4, 1);
inline constexpr QColor kListSeparator = rgbF(0.15, 0.15, 0.15, 0.5);
inline constexpr QColor kListBaseLine = grey(0.23, 1);
inline constexpr QColor kListCursor = rgbF(0.38, 0.37, 0.38, 1);
// The paging strip's texts.
inline constexpr QColor kStripText = QColor(255, 255, 255);
// The drop-down list: its face, rows, chosen row, frame and list.
inline constexpr QColor kDropDownFace = rgbF(0.40, 0.43, 0.46, 0.6);
inline constexpr QColor kDropDownRow = rgbF(0.40, 0.43, 0.46, 0.92);
inline constexpr QColor kDropDownChosenRow = rgbF(0.33, 0.50, 0.98);
// The lines of a control: the drop-down's frame, the five-level board's.
inline constexpr QColor kControlLine = grey(2.0 / 3.0);
inline constexpr QColor kDropDownListBackground = QColor(255, 255, 255);
// The five-level board.
inline constexpr QColor kBoardBackground = rgbF(0.2, 0.2, 0.2, 1);
// The assets panel.
inline constexpr QColor kAssetsBackground = grey(2.0 / 3.0);
inline constexpr QColor kAssetsTint = QColor(255, 255, 255);
// The menu bars' gradient, top to bottom.
inline constexpr QColor kBarGradientTop = rgbF(0.40, 0.43, 0.46, 1);
inline constexpr QColor kBarGradientMiddle = rgbF(0.25, 0.28, 0.31, 1);
inline constexpr QColor kBarGradientBottom = rgbF(0.15, 0.18, 0.21, 1);
// The accordion's section cell: its gradient top and its face, focused or
// not, and its title, focused or not.
inline constexpr QColor kSubCellGradientTop = rgbF(0.5, 0.53, 0.56, 1);
inline constexpr QColor kSubCellFlat = rgbF(0.2, 0.2, 0.2, 1);
inline constexpr QColor kSubCellBackground = grey(1.0 / 3.0);
inline constexpr QColor kSubCellFocused = grey(0.5);
inline constexpr QColor kSubCellText = QColor(255, 255, 255);
inline constexpr QColor kSubCellFocusedText = rgbF(0, 0.7, 0.8, 1);
// A section header: its gradient and face.
inline constexpr QColor kSectionGradientTop = rgbF(0.82, 0.84, 0.87, 1.0);
inline constexpr QColor kSectionGradientBottom = rgbF(0.41, 0.41, 0.59, 1.0);
inline constexpr QColor kSectionBackground = grey(1.0 / 3.0);
// A screen that is not available here.
inline constexpr QColor kNotAvailableText = grey(0.4);
// The pop-over's caption.
inline constexpr QColor kPopoverText = rgbF(0.9, 0.9, 0.9);
// The option screens' buttons: highlighted title and frame.
inline constexpr QColor kButtonHighlightedText = QColor(0, 0, 255);
inline constexpr QColor kButtonBorder = QColor(65, 75, 123);

// --- The trading side's named colours (ColorConstant) ------------------------------

inline constexpr QColor kNamedClear = rgbF(1.0f, 1.0f, 0.32f, 0.0f);
inline constexpr QColor kWindowTitle = rgbF(0.37f, 0.0f, 0.0f, 1.0f);
inline constexpr QColor kWindowText = rgbF(1.0f, 1.0f, 0.0f, 1.0f);
inline constexpr QColor kListItemBackground = rgbF(0.15f, 0.15f, 0.15f, 1.0f);
inline constexpr QColor kPopupPanelBackground = rgbF(1.0f, 1.0f, 0.9f, 1.0f);
inline constexpr QColor kPopupPanelText = rgbF(0.0f, 0.0f, 0.0f, 1.0f);
inline constexpr QColor kPopupChosenBackground = rgbF(0.35f, 0.35f, 1.0f, 1.0f);
inline constexpr QColor kRealInfoTitleTop = rgbF(0.75f, 0.81f, 0.99f, 1.0f);
inline constexpr QColor kRealInfoTitleBottom = rgbF(0.19f, 0.19f, 0.78f, 1.0f);
inline constexpr QColor kPriceFill = rgbF(0.576f, 0.576f, 0.576f, 0.25f);

// --- Trading login ---------------------------------------------------------------

inline constexpr QColor kLoginBackground = QColor(236, 236, 236);
inline constexpr QColor kLoginText = QColor(51, 51, 51);
inline constexpr QColor kLoginNoteText = QColor(102, 102, 102);
inline constexpr QColor kLoginCardBackground = QColor(255, 255, 255);
inline constexpr QColor kLoginActionFace = QColor(204, 51, 51);
inline constexpr QColor kLoginActionText = QColor(255, 255, 255);
// A chosen answer of the questionnaire.
inline constexpr QColor kLoginChosenText = QColor(204, 51, 51);

// --- Customer service ------------------------------------------------------------

inline constexpr QColor kChatBackground = rgbF(0.8f, 0.8f, 0.8f);
inline constexpr QColor kChatPanel = rgbF(0, 0, 0, 0.7f);
inline constexpr QColor kChatHistoryBackground = rgbF(1, 1, 1, 0.8f);
inline constexpr QColor kChatMessageText = rgbF(0, 0, 0.5f, 0.7f);
inline constexpr QColor kChatText = QColor(0, 0, 0);
inline constexpr QColor kChatBadge = QColor(214, 48, 49);
inline constexpr QColor kChatBadgeText = QColor(255, 255, 255);
inline constexpr QColor kSystemMessageBackground = rgbF(1, 1, 1, 0.9f);
inline constexpr QColor kSystemMessageSeparator = QColor(255, 255, 255);
// A system message's title and time: a dark grey that reads on the
// page's light ground (the light grey of the chat lists' hints did not,
// at about 2.3:1).
inline constexpr QColor kSystemMessageTitle = QColor(96, 96, 100);

// --- Market screens --------------------------------------------------------------

// A thin strip of tabs or pages under the title.
inline constexpr QColor kStripBackground = QColor(0, 0, 0);
// A button's plain face.
inline constexpr QColor kButtonFace = QColor(255, 255, 255);
// A title while its button is pressed.
inline constexpr QColor kPressedText = grey(0.5);
// Lesser texts: a secondary line, a detail, a disabled title.
inline constexpr QColor kSecondaryText = QColor(128, 128, 128);
inline constexpr QColor kDetailText = QColor(192, 192, 192);
inline constexpr QColor kDisabledText = QColor(170, 170, 170);
// A field's frame on a light page.
inline constexpr QColor kFieldBorder = QColor(160, 160, 164);
// A security's code.
inline constexpr QColor kCodeText = fromColor(colors::kCodeYellow);
// A turnover figure.
inline constexpr QColor kTurnoverText = fromColor(colors::kOrange);
// A trade's nature on the price-volume list (开仓, 平仓 ...).
inline constexpr QColor kTradeNatureText = fromColor(colors::kDimYellow);
// A mark among tabs or titles (the Level-2 marks, a pool's mark).
inline constexpr QColor kMarkerText = QColor(255, 255, 0);
// The cyan tip over a list ("no data", pull hints).
inline constexpr QColor kTipText = rgbF(0.13f, 0.9f, 0.9f);
// The dark translucent sheets (the commentary list, the column editor).
inline constexpr QColor kSheetBackground = rgbF(0.1f, 0.1f, 0.1f, 0.85f);
inline constexpr QColor kSheetSeparator = grey(0.2f);
// The editable table of the self-selected editor.
inline constexpr QColor kEditTableBackground = rgbF(0.1f, 0.1f, 0.1f);
inline constexpr QColor kDeleteButtonFace = QColor(0xd0, 0x30, 0x30);
// A chosen tab on the landscape charts: its face and title.
inline constexpr QColor kChosenTabBackground = QColor(255, 255, 255);
inline constexpr QColor kChosenTabText = QColor(64, 64, 64);
// The slide-up menus: the detail's tool bar menu and the more-menu.
inline constexpr QColor kPopupMenuFill = grey(0.15, 0.85);
inline constexpr QColor kMoreMenuGrid = rgbF(0.204f, 0.188f, 0.208f, 0.8f);
inline constexpr QColor kMoreMenuFill = rgbF(0.076f, 0.076f, 0.076f, 0.95f);
inline constexpr QColor kMoreMenuBorder = grey(0.5);
inline constexpr QColor kMoreMenuBackground = rgbF(0.059f, 0.059f, 0.059f, 0.9f);
// The segmented buttons of the navigation bars.
inline constexpr QColor kSegmentFace = rgbF(0.1f, 0.1f, 0.1f, 1);
inline constexpr QColor kSegmentBorder = rgbF(0.22f, 0.22f, 0.22f, 0.9f);
inline constexpr QColor kSegmentPressed = rgbF(0.2f, 0.2f, 0.2f, 1);
inline constexpr QColor kSegmentText = QColor(255, 255, 255);
// The market grid list: background, row lines, header and sort marks.
inline constexpr QColor kGridListBackground = rgbF(0.063, 0.063, 0.063, 1);
inline constexpr QColor kGridListSeparator = grey(0.275, 0.5);
inline constexpr QColor kHeaderBackground = grey(1.0 / 3.0);
inline constexpr QColor kHeaderSeparator = grey(0.4);
inline constexpr QColor kSortMark = rgbF(0.55, 0.55, 0.55);
inline constexpr QColor kListGlyph = grey(0.75);
// The plain table screens' lines.
inline constexpr QColor kTableSeparatorLight = grey(0.5);
// The tool bars: dim items, and the chosen item's title and face.
inline constexpr QColor kToolbarDimText = grey(1.0, 0.6);
inline constexpr QColor kToolbarChosenText = grey(1.0 / 3.0);
inline constexpr QColor kToolbarChosenFace = QColor(255, 255, 255);
// The tab strips with pictures: plain, light and chosen titles.
inline constexpr QColor kTabText = QColor(164, 164, 164);
inline constexpr QColor kTabTextLight = QColor(255, 241, 158);
inline constexpr QColor kTabChosenText = QColor(192, 116, 2);
// The flat tab strip: face, titles, separator and base line.
inline constexpr QColor kFlatTabBackground = QColor(237, 237, 237);
inline constexpr QColor kFlatTabText = QColor(74, 74, 74);
inline constexpr QColor kFlatTabChosenText = QColor(28, 120, 207);
inline constexpr QColor kFlatTabSeparator = QColor(184, 184, 184);
inline constexpr QColor kFlatTabBaseLine = grey(0.86);
// The news ticker's and the classic-case tip's texts.
inline constexpr QColor kTickerText = QColor(0, 0, 0);
inline constexpr QColor kCaseText = grey(0.75);
inline constexpr QColor kNewsAmountText = QColor(246, 176, 67);
// The pop-up alert: dimmed screen, panel, lines and button titles.
inline constexpr QColor kAlertDim = QColor(0, 0, 0, 128);
inline constexpr QColor kAlertPanel = QColor(237, 237, 237);
inline constexpr QColor kAlertButtonText = QColor(41, 141, 252);
inline constexpr QColor kAlertButtonPressedText = QColor(255, 255, 255);
// The floating value panel over a chart.
inline constexpr QColor kFloatPanelBackground = rgbF(0, 0, 0, 0.8);
inline constexpr QColor kFloatPanelFrame = rgbF(0.19, 0.19, 0.19, 1);
// The minute chart's info bar: caption and the price's box.
inline constexpr QColor kInfoBarCaption = grey(0.5);
inline constexpr QColor kInfoBarPriceBackground = grey(0.5);
// The count badge: its face, text and frame, and its gloss.
inline constexpr QColor kBadgeFace = QColor(255, 0, 0);
inline constexpr QColor kBadgeText = QColor(255, 255, 255);
inline constexpr QColor kBadgeFrame = QColor(255, 255, 255);
inline constexpr QColor kGlossTop = grey(1, 0.55);
inline constexpr QColor kGlossBottom = grey(1, 0.05);
// The code keypad: its face, keys' titles and gradient, the key tip.
inline constexpr QColor kKeyPadBackground = rgbF(0.64, 0.66, 0.70, 1.0);
inline constexpr QColor kKeyText = QColor(255, 255, 255);
inline constexpr QColor kKeyTextDark = grey(1.0 / 3.0);
inline constexpr QColor kKeyTipText = QColor(0, 0, 0);
inline constexpr QColor kKeyGradientTop = rgbF(0.49, 0.53, 0.58, 0.9);
inline constexpr QColor kKeyGradientBottom = rgbF(0.20, 0.24, 0.29, 0.9);
// The pie chart: an empty pie and the rim's shade.
inline constexpr QColor kPieEmpty = grey(1.0 / 3.0);
inline constexpr QColor kPieRimShade = grey(0.1, 0.4);
// The shape views: default lines and fills, and the highlight.
inline constexpr QColor kShapeDefault = QColor(0, 0, 0);
inline constexpr QColor kShapeHighlight = QColor(255, 0, 0);
// The voice search: dimmed screen, panel, button titles, lines and gauge.
inline constexpr QColor kSpeechDim = QColor(0, 0, 0, 100);
inline constexpr QColor kSpeechPanel = QColor(245, 245, 245);
inline constexpr QColor kSpeechButtonText = QColor(0, 122, 255);
inline constexpr QColor kAlertSeparator = grey(0.75);
inline constexpr QColor kGaugeFace = rgbF(0.2f, 0.2f, 0.2f, 1.0f);
inline constexpr QColor kGaugeOuter = QColor(160, 160, 164);
inline constexpr QColor kGaugeNormal = QColor(0, 200, 0);
inline constexpr QColor kGaugeWarning = QColor(230, 200, 0);
inline constexpr QColor kGaugeDanger = QColor(220, 0, 0);
inline constexpr QColor kGaugeInner = QColor(0, 0, 0);
// The code search's dark text.
inline constexpr QColor kSearchText = QColor(0x1e, 0x1e, 0x1e);
// The option list's search bar and section titles.
inline constexpr QColor kSearchBarBackground = QColor(0x80, 0x80, 0x80);
inline constexpr QColor kSectionText = rgbF(0.902, 0.902, 0.902);
// The settings' dark lists, their light text and the subject titles.
inline constexpr QColor kSettingsBackground = rgbF(0.102f, 0.102f, 0.102f);
inline constexpr QColor kSettingsLightText = QColor(0xd3, 0xd3, 0xd3);
inline constexpr QColor kSettingsSubjectText = QColor(0x20, 0x20, 0x20);
// The branches: the picker's panel, the search panel, the drop list's lines.
inline constexpr QColor kPickerPanelBackground = QColor(160, 160, 164);
inline constexpr QColor kSearchPanelBackground = QColor(120, 120, 120);
inline constexpr QColor kDropDownLine = QColor(211, 211, 211);

// --- Charts ----------------------------------------------------------------------

// Grid, outlines and separators of the charts and quote panels.
inline constexpr QColor kChartGrid = rgbF(0.196f, 0.196f, 0.196f, 1);
inline constexpr QColor kMiniChartGrid = rgbF(0.357f, 0.357f, 0.357f, 1);
// Behind a chart's pane.
inline constexpr QColor kChartBackground = QColor(0, 0, 0);
// A chart's texts and its first line.
inline constexpr QColor kChartText = rgbF(1, 1, 1, 1);
// Labels of the order-book levels and column headers.
inline constexpr QColor kLevelLabel = rgbF(0.75f, 0.75f, 0.75f, 1);
// Counts and volumes.
inline constexpr QColor kVolumeText = fromColor(colors::kDimYellow);
// A fall on the charts' bars and columns.
inline constexpr QColor kChartFallBar = rgbF(0, 1, 1, 1);
// An indicator's second line.
inline constexpr QColor kChartSecondLine = rgbF(1, 1, 0, 1);
// The moving averages MA1 ... MA4 (and the volume averages).
inline constexpr QColor kAverageLine1 = rgbF(1, 1, 0);
inline constexpr QColor kAverageLine2 = rgbF(0.87f, 0.23f, 0.84f);
inline constexpr QColor kAverageLine3 = rgbF(0, 1, 0);
inline constexpr QColor kAverageLine4 = rgbF(1, 1, 1);
// The cursors of the K-line and minute charts, and the K-line's marks.
inline constexpr QColor kKLineCursor = rgbF(0.004f, 0.216f, 0.341f, 1);
inline constexpr QColor kMinuteCursor = rgbF(0.639f, 0.333f, 0.067f, 1);
inline constexpr QColor kKLineMark = rgbF(0.5f, 0.5f, 0.5f, 1);
// The capital-flow line and the buy mark of the indicator pane.
inline constexpr QColor kCapitalLine = rgbF(0.961f, 0.576f, 0, 1);
inline constexpr QColor kBuyMark = rgbF(1, 1, 0.32f, 1);
// The Level-2 scatter: the buy and sell gradients and the pie's eight slices.
inline constexpr QColor kBuyGradientTop = rgbF(0.29f, 0.075f, 0.086f, 1);
inline constexpr QColor kBuyGradientBottom = rgbF(0.027f, 0, 0, 1);
inline constexpr QColor kSellGradientTop = rgbF(0.098f, 0.271f, 0.118f, 1);
inline constexpr QColor kSellGradientBottom = rgbF(0, 0.024f, 0, 1);
inline constexpr QColor kLevel2PieSlices[8] = {
    rgbF(0.16f, 1, 0.04f), rgbF(0.11f, 0.73f, 0.19f), rgbF(0.09f, 0.53f, 0.06f), rgbF(0.08f, 0.35f, 0.04f),
    rgbF(0.51f, 0.2f, 0.16f), rgbF(0.41f, 0.11f, 0.13f), rgbF(0.7f, 0.17f, 0.2f), rgbF(0.98f, 0, 0.08f)};
// The attention screen: background, histogram bars and lines.
inline constexpr QColor kAttentionBackground = rgbF(0.09f, 0.09f, 0.09f);
inline constexpr QColor kAttentionYellow = rgbF(0.984f, 0.773f, 0.212f, 1);
inline constexpr QColor kAttentionBlue = rgbF(0.086f, 0.357f, 0.659f, 1);
inline constexpr QColor kAttentionRed = rgbF(0.925f, 0, 0.075f, 1);
inline constexpr QColor kAttentionBar = rgbF(0.302f, 0.09f, 0.333f, 1);
// The plate's minute chart: the stock's and the plate's lines, the fill's
// foot and the outline.
inline constexpr QColor kPlateStockLine = rgbF(0.973f, 0.741f, 0.118f, 1);
inline constexpr QColor kPlateLine = rgbF(0.176f, 0.635f, 0.98f, 1);
inline constexpr QColor kPlateFillBottom = rgbF(0, 0, 0, 0.6f);
inline constexpr QColor kPlateOutline = rgbF(0.682f, 0.741f, 0.796f, 1);
// The earnings forecast: its two lines, frame, grid and the name column.
inline constexpr QColor kForecastYellow = rgbF(1, 0.824f, 0, 1);
inline constexpr QColor kForecastBlue = rgbF(0.059f, 0.976f, 0.988f, 1);
inline constexpr QColor kForecastFrame = rgbF(1, 1, 1, 0.7f);
inline constexpr QColor kForecastGrid = rgbF(1, 1, 1, 0.3f);
inline constexpr QColor kForecastName = rgbF(0.996f, 0.533f, 0, 1);
// The stock pool's panel: frame and the curve's fill.
inline constexpr QColor kPanelFrame = rgbF(0.23f, 0.23f, 0.23f, 1);
inline constexpr QColor kPoolCurve = rgbF(0.38f, 0.65f, 0.98f, 0.4f);

} // namespace palette
