// The progress sheets. The process keeps a list of (window, sheet) pairs; a window that is
// destroyed while its sheet runs drops out of the list (the sheet, its child, goes with it).
//
// The sheet: a notification-skinned panel holding a TLSpinner and a TLAttributedTextField; the two
// are centred together across the sheet, 7 points apart, the design's layout in y-up terms.
#include "kit/TLProgress.h"

#include "kit/QKView.h"
#include "kit/SkinFont.h"
#include "kit/TLAttributedTextField.h"
#include "kit/TLSpinner.h"
#include "kit/WindowSheet.h"
#include "platform/foundation/Localisation.h"
#include "platform/ui/YFlip.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The sheet's own text, shown when no title is given.
const QString kDefaultTitle = QStringLiteral("Please wait...");
// Frames of the sheet's parts, y-up within the sheet.
const geo::Rect kSpinnerFrame(20.0, 16.0, 32.0, 32.0);
const geo::Rect kTitleFrame(60.0, 22.0, 220.0, 20.0);
// Space between spinner and title, and the shift of the pair to the right.
constexpr double kSpinnerGap = 7.0;
constexpr double kPairShift = 4.0;
// Size of the title text, in points.
constexpr double kTitlePointSize = 13.0;

struct RunningSheet {
    QPointer<QWidget> window;
    QPointer<QKView> sheet;
};

std::vector<RunningSheet>& running()
{
    static std::vector<RunningSheet> sheets;
    std::erase_if(sheets, [](const RunningSheet& entry) { return entry.window.isNull(); });
    return sheets;
}

auto findWindow(const QWidget* window)
{
    auto& sheets = running();
    return std::find_if(sheets.begin(), sheets.end(),
                        [window](const RunningSheet& entry) { return entry.window == window; });
}

void place(QWidget& view, const geo::Rect& frame)
{
    view.setGeometry(geo::YFlip::inside(*view.parentWidget()).toQt(frame).toRect());
}

// Centres the spinner and the title together across the sheet; heights stay as laid out.
void layOutSheet(QKView& sheet, TLSpinner& spinner, TLAttributedTextField& title)
{
    const geo::Rect spinnerFrame = geo::frameOf(spinner);
    const geo::Rect titleFrame = geo::frameOf(title);
    const double total = spinnerFrame.size.width + title.textSize().width() + kSpinnerGap;
    const double start = geo::roundedSingle(sheet.width() / 2.0 - total / 2.0);
    geo::setFrame(spinner, {start + kPairShift, spinnerFrame.origin.y, spinnerFrame.size.width,
                            spinnerFrame.size.height});
    geo::setFrame(title, {start + spinnerFrame.size.width + kSpinnerGap + kPairShift,
                          titleFrame.origin.y, titleFrame.size.width, titleFrame.size.height});
}

QKView* makeSheet(const QString& titleKey)
{
    auto* sheet = new QKView;
    sheet->setObjectName(QStringLiteral("TLProgressWindow"));
    sheet->setAttribute(Qt::WA_TranslucentBackground);
    sheet->setType(3);
    sheet->resize(TLProgress::kSheetWidth, TLProgress::kSheetHeight);
    auto* spinner = new TLSpinner(sheet);
    place(*spinner, kSpinnerFrame);
    auto* title = new TLAttributedTextField(sheet);
    title->setFont(SkinFont::font(kTitlePointSize));
    place(*title, kTitleFrame);
    title->setRawStringValue(kDefaultTitle);
    title->awakeFromNib();
    if (!titleKey.isEmpty())
        title->setStringValue(titleKey);
    // Screen readers learn from it that the window is busy.
    sheet->setAccessibleName(titleKey.isEmpty() ? kDefaultTitle : tr_key(titleKey));
    layOutSheet(*sheet, *spinner, *title);
    return sheet;
}

} // namespace

void TLProgress::beginProgressForWindow(QWidget* window, const QString& title)
{
    if (!window || findWindow(window) != running().end())
        return;
    QKView* sheet = makeSheet(title);
    running().push_back({window, sheet});
    if (!WindowSheet::beginSheet(sheet, window)) {
        // The window shows another sheet; this one waits as a child of the window, hidden, until it
        // ends.
        sheet->setParent(window);
        sheet->hide();
    }
}

void TLProgress::endProgressForWindow(QWidget* window)
{
    auto& sheets = running();
    const auto found = findWindow(window);
    if (found == sheets.end())
        return;
    QPointer<QKView> sheet = found->sheet;
    sheets.erase(found);
    if (!sheet)
        return;
    WindowSheet::endSheet(sheet);
    delete sheet.data();
}

bool TLProgress::isProgressActive(const QWidget* window)
{
    return findWindow(window) != running().end();
}

QList<QWidget*> TLProgress::windows()
{
    QList<QWidget*> result;
    for (const RunningSheet& entry : running())
        result.append(entry.window.data());
    return result;
}

QList<QWidget*> TLProgress::sheets()
{
    QList<QWidget*> result;
    for (const RunningSheet& entry : running())
        result.append(entry.sheet.data());
    return result;
}

QWidget* TLProgress::sheetForWindow(const QWidget* window)
{
    const auto found = findWindow(window);
    return found == running().end() ? nullptr : found->sheet.data();
}
