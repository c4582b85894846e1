/*
 * Shows a questionnaire from the catalogue, keeps one chosen option per question and submits the
 * answers as a single string. rebuild recreates the rows and resets the answers on each showing;
 * m_options and m_choices get one entry per question in the same order, so a question index fits
 * both. choose updates an entry, and submit refuses to send while one is still 0. m_sent lets
 * responseC react only to a submission made from the form as it now stands.
 */
#include "ui/trade-login/QuestionnaireScreen.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Fonts.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/Palette.h"
#include "ui/trade-login/TradeLoginSupport.h"
#include "ui/trade-login/WTMobileVerifier.h"

namespace {

constexpr int kAnswersReply = 12187;
constexpr int kAnswersRequest = 12186;
constexpr qreal kQuestionHeight = 40;
constexpr qreal kOptionHeight = 30;
const QColor kChosenColour = palette::kLoginChosenText;
const QColor kOptionColour = palette::kLoginText;

// The mark is part of the title text, so a change of choice has to set the title again.
QString optionTitle(const QString& text, bool chosen)
{
    return (chosen ? QStringLiteral("● ") : QStringLiteral("○ ")) + text;
}

} // namespace

drawtextViewController::drawtextViewController()
{
    setObjectName(QStringLiteral("drawtextViewController"));
    setTitle(QStringLiteral("风险测评"));
}

void drawtextViewController::loadSelfView()
{
    auto* container = tradelogin::makeFormContainer();
    m_scroll = new ScrollView(RectF(0, 0, container->frame().width(), container->frame().height()));
    m_scroll->setBackgroundColor(Qt::transparent);
    m_scroll->setAlwaysBounceVertical(true);
    container->addSubview(m_scroll);
    setView(container);
}

void drawtextViewController::showSelfView()
{
    rebuild();
}

void drawtextViewController::rebuild()
{
    // The earlier rows go first; otherwise the new ones would be laid over them.
    for (View* item : std::as_const(m_items)) {
        if (item)
            item->discard();
    }
    m_items.clear();
    m_options.clear();
    m_choices.clear();
    // A response to a submission made before the rebuild is ignored from here on.
    m_sent = false;
    const qreal width = m_scroll->frame().width();
    qreal y = 8;
    const QList<JJTestList>& questions = TradeCatalogue::Instance()->JJTEST12076;
    for (int q = 0; q < questions.size(); ++q) {
        auto* label = new Label(RectF(10, y, width - 20, kQuestionHeight));
        label->setNumberOfLines(0);
        label->setFont(Fonts::boldSystemFont(15));
        label->setBackgroundColor(Qt::transparent);
        label->setText(QStringLiteral("%1. %2").arg(q + 1).arg(questions.at(q).str1360));
        m_scroll->addSubview(label);
        m_items.append(label);
        // A question with three options takes 40 + 3 * 30 + 8 = 138, so after a start at 8 the
        // next label sits at 146.
        y += kQuestionHeight;
        QList<QPointer<Button>> buttons;
        const QStringList& titles = questions.at(q).getTitle();
        for (int o = 0; o < titles.size(); ++o) {
            auto* button = tradelogin::makeValueButton(RectF(20, y, width - 30, kOptionHeight - 2));
            button->setTitle(optionTitle(titles.at(o), false));
            button->setTitleColor(kOptionColour);
            // Options are numbered from 1 because 0 in m_choices means unanswered. The indexes are
            // captured by value, as the loop variables are gone when the button is pressed.
            button->addTarget(Control::TouchUpInside, [this, q, o](Control&) { choose(q, o + 1); });
            m_scroll->addSubview(button);
            m_items.append(button);
            buttons.append(button);
            y += kOptionHeight;
        }
        m_options.append(buttons);
        m_choices.append(0);
        y += 8;
    }
    m_submit = tradelogin::makeActionButton(QStringLiteral("提  交"), RectF(10, y + 6, width - 20, 40));
    m_submit->addTarget(Control::TouchUpInside, [this](Control&) { submit(); });
    m_scroll->addSubview(m_submit);
    m_items.append(m_submit.data());
    // The submit button ends at y + 46, which leaves 14 below it when scrolled to the end.
    m_scroll->setContentSize(SizeF(width, y + 60));
    m_scroll->setContentOffset(PointF(0, 0));
}

Button* drawtextViewController::optionButton(int question, int option) const
{
    // The question counts from 0 but the option from 1, hence the different bounds and the option
    // - 1 below.
    if (question < 0 || question >= m_options.size() || option < 1 || option > m_options.at(question).size())
        return nullptr;
    return m_options.at(question).at(option - 1);
}

void drawtextViewController::choose(int question, int option)
{
    // The lookup doubles as the range check for the indexing that follows.
    if (!optionButton(question, option))
        return;
    m_choices[question] = option;
    const QStringList titles = TradeCatalogue::Instance()->JJTEST12076.value(question).getTitle();
    // Every button of the question is redrawn, so the option chosen before loses its mark.
    for (int o = 1; o <= m_options.at(question).size(); ++o) {
        Button* button = m_options.at(question).at(o - 1);
        button->setTitle(optionTitle(titles.value(o - 1), o == option));
        button->setTitleColor(o == option ? kChosenColour : kOptionColour);
    }
}

QString drawtextViewController::answersText() const
{
    QString answers;
    // Each answer is followed by ",;", the last one too: choices 2 and 1 give "2,;1,;".
    for (int choice : m_choices)
        answers += QString::asprintf("%d,;", choice);
    return answers;
}

void drawtextViewController::submit()
{
    if (m_choices.isEmpty())
        return;
    // The first 0 marks the first open question: choices 3, 0, 1 give index 1, and the message
    // names question 2.
    const int unanswered = m_choices.indexOf(0);
    if (unanswered >= 0) {
        showAlert(QStringLiteral("请回答第%1题").arg(unanswered + 1));
        return;
    }
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // Only types 1 and 2 are submitted; with any other value nothing is sent.
    if (catalogue->TestType != 1 && catalogue->TestType != 2)
        return;
    // If the request is not accepted m_sent stays false, and later responses are ignored.
    m_sent = catalogue->request12186("", QByteArray::number(catalogue->TestType), answersText().toLatin1());
}

void drawtextViewController::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (!m_sent || !isviewupdate())
        return;
    if (number == kAnswersReply) {
        m_sent = false;
        showAlert(QStringLiteral("    答题成功！ 您当前的风险等级为：") + TradeDataEngine::Instance()->STR1336);
    } else if (number == kAnswersRequest) {
        // The request's own number signals failure. The choices are kept, so the user can submit
        // again without answering anew.
        m_sent = false;
        showAlert(TradeDataEngine::Instance()->Str21009);
    }
}

void drawtextViewController::showAlert(const QString& text)
{
    auto* alert = new AlertView(WTMobileVerifier::kTitle, text, nullptr, QStringLiteral("确定"));
    alert->show();
}
