/*
 * Builds a fixed-size demonstration window that places instances of every control at absolute
 * coordinates, grouped by control, with bold titles and plain notes as QLabel children. The
 * constructor calls one Add method per group. Each Add method creates widgets with the window, a
 * frame or a tab holder as parent, so Qt's parent ownership deletes them along with the window.
 * Button and the frame loop bracket several property setters between the controls' lock or suspend
 * calls and the matching unlock calls.
 */
#include "GalleryWindow.h"

#include "controls/DButton.h"
#include "controls/DEllipsisLabel.h"
#include "controls/DFrame.h"
#include "controls/DLabel.h"
#include "controls/DProgressBar.h"
#include "controls/DProgressPie.h"
#include "controls/DSSTabPage.h"
#include "controls/DStitch.h"
#include "controls/StandardPictures.h"

#include <QLabel>
#include <QTabWidget>

using namespace vx;

namespace {

// The text is wrapped in b tags, which QLabel's automatic rich-text detection renders bold.
// adjustSize fits the label to its text because no layout sizes it.
QLabel* Title(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(QStringLiteral("<b>%1</b>").arg(text), parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QLabel* Note(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

// Geometry is set first, and the four property setters run between LockUpdate and UnlockUpdate.
// The defaults give a picture on the left with the caption anchored to it.
DButton* Button(QWidget* parent, const QRect& geometry, const QString& caption, EnButtonStandardPicture picture,
                EnButtonPicturePosition position = ppOnLeft, EnButtonCaptionPosition captionPosition = cpAnchorWithPicture) {
    auto* button = new DButton(parent);
    button->setGeometry(geometry);
    button->LockUpdate();
    button->SetCaption(caption);
    button->SetStandardPicture(picture);
    button->SetPicturePosition(position);
    button->SetCaptionPosition(captionPosition);
    button->UnlockUpdate();
    return button;
}

}  // namespace

GalleryWindow::GalleryWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("VX_BasicControlsEx gallery"));
    // The window size is fixed because every child sits at absolute coordinates and no layout
    // would reflow them.
    setFixedSize(980, 660);
    AddButtons();
    AddPictureSheet();
    AddFrames();
    AddLabels();
    AddProgress();
    AddStitchesAndTabPage();
}

void GalleryWindow::AddButtons() {
    Title(this, QStringLiteral("DButton"), 12, 8);
    const int w = 156, h = 27;
    // Rows are 34 pixels apart, a 27-pixel button plus a 7-pixel gap. Columns start 160 apart for
    // 156-wide buttons.
    int y = 30;
    Button(this, {12, y, w, h}, QStringLiteral("Добавить из файла"), spOpen);
    Button(this, {172, y, w, h}, QStringLiteral("Выполнить"), spNext, ppOnLeft, cpCenterWithPicture);
    Button(this, {332, y, w, h}, QStringLiteral("Просмотреть"), spView, ppOnRight);
    y += 34;
    Button(this, {12, y, w, h}, QStringLiteral("Искать"), spSearch, ppOnRight, cpCenterWithPicture);
    Button(this, {172, y, w, h}, QStringLiteral("Все"), spAdd, ppOnLeft, cpAnchorOppositePicture);
    auto* disabled = Button(this, {332, y, w, h}, QStringLiteral("Отмена"), spDelete);
    disabled->SetEnabled(false);
    y += 34;
    Button(this, {12, y, w, h}, QStringLiteral("Сохранить"), spSave, ppOnLeft, cpAnchorPictureAndCenter);
    Button(this, {172, y, w, h}, QStringLiteral("Без картинки"), spCustom, ppNoPicture);
    auto* byDefault = Button(this, {332, y, w, h}, QStringLiteral("По умолчанию"), spOK);
    byDefault->SetDefault(true);
    y += 34;
    // Taller 52-pixel buttons give room for a picture above, below or in the centre of the
    // caption.
    Button(this, {12, y, 72, 52}, QStringLiteral("Печать"), spPrint, ppOnTop);
    Button(this, {92, y, 72, 52}, QStringLiteral("Вниз"), spDown, ppOnBottom);
    Button(this, {172, y, 52, 52}, QString(), spRefresh, ppOnCenter);
    // y + 12 roughly centres the 27-high button beside the 52-high ones: (52 − 27) / 2 = 12.5,
    // truncated to 12.
    Button(this, {232, y + 12, 120, h}, QStringLiteral("Назад"), spBack);
    // y + 56 puts the note just under the 52-high buttons.
    Note(this, QStringLiteral("ppOnTop, ppOnBottom, ppOnCenter"), 12, y + 56);
}

void GalleryWindow::AddPictureSheet() {
    Title(this, QStringLiteral("23 standard pictures"), 500, 8);
    // Eight columns per row. Picture i goes to column (i − 1) mod 8 and row (i − 1) / 8; for
    // example, i = 17 lands at column 0, row 2, position (500, 118). The cast uses i directly as
    // the picture number, the same number StandardPictureKey takes for the tool tip.
    for (int i = 1; i <= kStandardPictureCount; ++i) {
        const int column = (i - 1) % 8;
        const int row = (i - 1) / 8;
        auto* button = Button(this, {500 + column * 58, 30 + row * 44, 52, 40}, QString(),
                              static_cast<EnButtonStandardPicture>(i), ppOnCenter);
        button->setToolTip(StandardPictureKey(i));   // the tool tips name them; the sheet stays compact
    }
}

void GalleryWindow::AddFrames() {
    Title(this, QStringLiteral("DFrame: lowered, sharpened × border width 1–4; inner, outer × 1–2"), 12, 208);
    const char* const kinds[] = {"lowered", "sharpened", "inner", "outer"};
    // The loop index is cast to EnBorderType, so the order of kinds must follow the enum's values
    // 0–3.
    for (int type = 0; type < 4; ++type) {
        Note(this, QString::fromLatin1(kinds[type]), 12, 232 + type * 40 + 10);
        // Inner and outer edges have no border beyond width 2 (only the fill and corner blocks).
        const int widest = type < 2 ? 4 : 2;
        for (int width = 1; width <= widest; ++width) {
            auto* frame = new DFrame(this);
            // Frames are 100 apart across and 40 apart down. The kind note at y 242 + 40·type sits
            // near the middle of the 34-high frame in that row.
            frame->setGeometry(90 + (width - 1) * 100, 230 + type * 40, 90, 34);
            frame->SuspendUpdate();
            frame->SetBorderType(static_cast<EnBorderType>(type));
            frame->SetBorderWidth(width);
            frame->UnsuspendUpdate();
            // The width number is a child of the frame, placed at (42, 9) inside its 90×34 area.
            Note(frame, QString::number(width), 42, 9);
        }
    }
}

void GalleryWindow::AddLabels() {
    Title(this, QStringLiteral("DLabel"), 500, 180);
    auto* wrapped = new DLabel(this);
    wrapped->setGeometry(500, 202, 220, 64);
    wrapped->SetCaption(QStringLiteral("Переносит подпись по словам сам, с выравниванием строк и блока."));
    wrapped->SetDrawFocusedBar(true);

    auto* centred = new DLabel(this);
    centred->setGeometry(730, 202, 230, 64);
    centred->SetCaption(QStringLiteral("По центру|строки через LineBreakChar|и блок посередине"));
    centred->SetLineBreakChar(QStringLiteral("|"));
    centred->SetAlignmentH(alCenter);
    centred->SetAlignmentV(alMidpoint);
    centred->SetBackColor(0x80000005);

    auto* engraved = new DLabel(this);
    engraved->setGeometry(500, 272, 220, 22);
    engraved->SetCaption(QStringLiteral("Недоступна: гравировка"));
    // The two disabled labels differ only in SetEngraveDisabled(false) on the second one, which
    // sets them side by side for comparison.
    engraved->SetEnabled(false);

    auto* grey = new DLabel(this);
    grey->setGeometry(730, 272, 230, 22);
    grey->SetCaption(QStringLiteral("Недоступна: серым"));
    grey->SetEnabled(false);
    grey->SetEngraveDisabled(false);

    Title(this, QStringLiteral("DEllipsisLabel"), 500, 304);
    // A path with backslash separators. PathEllipsis keeps the part from the last separator on and
    // shortens the folders in front of it.
    const QString path = QStringLiteral("C:\\Documents\\Reports\\2021\\Quarter four\\NO_NDS_7701_2021_4.xml");
    auto* end = new DEllipsisLabel(this);
    end->setGeometry(500, 326, 220, 22);
    end->SetCaption(QStringLiteral("Подпись, которая не помещается в ширину метки"));
    end->SetBorderStyle(1);
    end->SetTextMargin(2);
    auto* middle = new DEllipsisLabel(this);
    middle->setGeometry(730, 326, 230, 22);
    middle->SetCaption(path);
    middle->SetEllipsis(eltPathEllipsis);
    middle->SetBorderStyle(1);
    middle->SetTextMargin(2);
    auto* right = new DEllipsisLabel(this);
    right->setGeometry(500, 354, 220, 22);
    right->SetCaption(QStringLiteral("Справа & без сокращения"));
    right->SetAlignmentH(alRightJustify);
    right->SetEllipsis(eltNoEllipsis);
    right->SetBorderStyle(1);
    right->SetTextMargin(2);
    auto* disabled = new DEllipsisLabel(this);
    disabled->setGeometry(730, 354, 230, 22);
    disabled->SetCaption(QStringLiteral("Недоступна, по центру"));
    disabled->SetAlignmentH(alCenter);
    disabled->SetEnabled(false);
    disabled->SetBorderStyle(1);
}

void GalleryWindow::AddProgress() {
    Title(this, QStringLiteral("DProgressBar"), 12, 400);
    const double values[] = {0, 35, 62, 100};
    for (int i = 0; i < 4; ++i) {
        auto* bar = new DProgressBar(this);
        bar->setGeometry(12, 422 + i * 28, 296, 22);
        bar->SetValue(values[i]);
        // QString::arg(double) prints 35 as "35", so the caption reads "Выполнено 35 %".
        bar->SetText(QStringLiteral("Выполнено %1 %").arg(values[i]));
        // Picks the alignment by row: row 2 gets 2, row 3 gets 1, and rows 0 and 1 get 0.
        bar->SetTextAlignment(i == 2 ? 2 : i == 3 ? 1 : 0);
    }
    auto* frameForBar = new DFrame(this);
    // The bar sits inside the frame, inset 2 pixels on each side: 296 − 4 = 292 wide and 26 − 4 =
    // 22 high.
    frameForBar->setGeometry(12, 536, 296, 26);
    frameForBar->SetBorderType(stInner);
    auto* framed = new DProgressBar(frameForBar);
    framed->setGeometry(2, 2, 292, 22);
    framed->SetMin(10);
    framed->SetMax(20);
    framed->SetValue(15);
    framed->SetText(QStringLiteral("Min 10, Max 20, Value 15"));
    framed->SetTextAlignment(2);

    Title(this, QStringLiteral("DProgressPie"), 322, 400);
    const double pieValues[] = {12, 50, 80};
    for (int i = 0; i < 3; ++i) {
        auto* pie = new DProgressPie(this);
        // Pies are 54 square and 56 apart, leaving a 2-pixel gap.
        pie->setGeometry(322 + i * 56, 430, 54, 54);
        pie->SetValue(pieValues[i]);
        pie->SetPieColor(0x00B06020);   // a blue in BGR
        pie->SetText(QStringLiteral("%1%").arg(pieValues[i]));
        pie->SetTextColor(0x00000000);
        // The third pie adds an inner pie at half the radius and drops the caption; the note below
        // describes it.
        if (i == 2) {
            pie->SetRadius2Part(0.5);
            pie->SetValue2(40);
            pie->SetPieColor2(0x000080FF);
            pie->SetPieBackColor2(0x00E0F0FF);
            pie->SetText(QString());
        }
    }
    Note(this, QStringLiteral("12 %, half, 80 % + inner 40 %"), 322, 490);
}

void GalleryWindow::AddStitchesAndTabPage() {
    Title(this, QStringLiteral("DStitch"), 500, 400);
    const int widths[] = {2, 3, 5, 8};
    for (int i = 0; i < 4; ++i) {
        // Each row pairs a default-type stitch at x 500 with a lowered one at x 700. Rows are 22
        // apart and use widths 2, 3, 5 and 8.
        auto* raised = new DStitch(this);
        raised->setGeometry(500, 426 + i * 22, 180, 10);
        raised->SetStitchWidth(widths[i]);
        auto* lowered = new DStitch(this);
        lowered->setGeometry(700, 426 + i * 22, 180, 10);
        lowered->SetStitchWidth(widths[i]);
        lowered->SetStitchType(stLoweredStitch);
    }
    Note(this, QStringLiteral("sharpened / lowered, widths 2, 3, 5, 8"), 500, 512);
    for (int i = 0; i < 2; ++i) {
        // Two 100-high vertical stitches, 22 apart at x 910 and 932, one of each type.
        auto* vertical = new DStitch(this);
        vertical->SetStitchOrient(soVerticalStitch);
        vertical->SetStitchWidth(4);
        vertical->SetStitchType(i == 0 ? stSharpenedStitch : stLoweredStitch);
        vertical->setGeometry(910 + i * 22, 422, 10, 100);
    }

    Title(this, QStringLiteral("DSSTabPage in a tab control"), 500, 540);
    auto* tabs = new QTabWidget(this);
    tabs->setGeometry(500, 562, 460, 86);
    for (const QString& name : {QStringLiteral("Финансовый анализ"), QStringLiteral("Оценка рисков ВНП")}) {
        // The holder is created without a parent; addTab reparents it into the tab widget, which
        // then owns it along with the page and label inside.
        auto* holder = new QWidget;
        auto* page = new DSSTabPage(holder);
        auto* text = new DLabel(page);
        text->setGeometry(8, 6, 430, 40);
        text->SetBackColor(0x80000005);
        text->SetCaption(QStringLiteral("Страница «%1» закрывает всю вкладку.").arg(name));
        // Filling the page with its Window role set to the Base colour paints the whole page in
        // the Base colour.
        page->setAutoFillBackground(true);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, pal.color(QPalette::Base));
        page->setPalette(pal);
        tabs->addTab(holder, name);
    }

    Title(this, QStringLiteral("Main window buttons"), 12, 580);
    Button(this, {12, 602, 156, 27}, QStringLiteral("Выход"), spClose, ppOnLeft, cpCenterWithPicture);
    // SetEnabled is called on the returned pointer, so this button is shown disabled.
    Button(this, {172, 602, 156, 27}, QStringLiteral("за год"), spCustom, ppOnLeft, cpAnchorOppositePicture)->SetEnabled(false);
    Button(this, {332, 602, 156, 27}, QStringLiteral("Справа"), spRight, ppOnRight);
}
