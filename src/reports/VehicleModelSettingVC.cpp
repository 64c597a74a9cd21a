/*
 * Builds a form of seven captioned rows and saves it with "SetKVD913DOpt". The first three fields
 * (brand, series, model) can be filled from a drop-down list: a tap on one of them, or on its
 * button, opens one shared panel under it and asks the service for that field's list. The series
 * list is keyed by the brand text and the model list by the series text. m_editingField names the
 * field the panel serves (None when closed), m_listField names the field m_dataList belongs to,
 * and m_isLoading makes the panel show a loading row instead of rows. Choosing a model keeps the
 * whole row, whose key the save sends.
 */
#include "VehicleModelSettingVC.h"

#include "AlertBox.h"
#include "BarTextButton.h"
#include "HelperSettings.h"
#include "HelperViews.h"
#include "Images.h"
#include "LoadingCell.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "ReportsLogging.h"
#include "ScreenTable.h"
#include "ServiceRequest.h"
#include "Texts.h"
#include "ValueKinds.h"
#include "VehicleModelChoice.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

namespace {

constexpr int kFormTop = 40;
constexpr int kFormHeight = 300;
// Row n starts at n * 42, so the date row (row 6) sits at 252 and ends at 284, inside the
// 300-pixel form.
constexpr int kRowPitch = 42;
constexpr int kFieldHeight = 32;
constexpr int kCaptionX = 6;
constexpr int kCaptionWidth = 88;
constexpr int kFieldX = 98;
constexpr int kFieldWidth = 214;
// Serves both as the right text margin of a chooser field (26 px) and as the base of its button's
// width (28 px).
constexpr int kChoiceButtonWidth = 30;
// How far below the field's top the keyboard must stay, and the bar above the form.
constexpr int kFieldMargin = 32;
constexpr int kBarHeight = 40;

// Shared by the six line edits made in addField; the date picker carries its own style.
const QString kFieldStyle = QStringLiteral("QLineEdit { border: 1px solid #c9d2dc; border-radius: 4px; padding: 0 6px;"
                                           " background: white; font-size: 13px; color: #22303d; }");

// Gives each chooser field its own request kind, the key under which loadList invalidates a
// request still under way for that field.
QString listKind(VehicleModelSettingVC::ChoiceField field)
{
    return QStringLiteral("vehicleModelList%1").arg(int(field));
}

// One "done" button; onButton receives the pressed button's index. The box is shown over the
// window of over, or with no owner when over is null, as when setCarType's QPointer has been
// cleared.
void alert(const QString &messageKey, QWidget *over, std::function<void(int)> onButton = {})
{
    AlertBox::present(Texts::text(QStringLiteral("prompt")), Texts::text(messageKey), Texts::text(QStringLiteral("done")),
                      {}, std::move(onButton), over ? over->window() : nullptr);
}

} // namespace

VehicleModelSettingVC::VehicleModelSettingVC(QWidget *parent)
    : Screen(parent)
{
    setObjectName(ScreenName::kVehicleModelSettingVC);
}

void VehicleModelSettingVC::viewDidLoad()
{
    setStyleSheet(QStringLiteral("VehicleModelSettingVC { background: #f2f4f7; }"));
    // A plain QWidget subclass paints no style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    setTitle(Texts::text(QStringLiteral("car_type")));
    // The time of day taken here is the one buyTime later joins to the picked day.
    m_openedAt = m_now.value_or(QDateTime::currentDateTime());

    m_extendView = new QWidget(this);
    m_extendView->setObjectName(QStringLiteral("extendView"));
    m_extendView->setGeometry(0, kFormTop, 320, kFormHeight);

    // Each pair is an object name and its caption; the index of a pair is the row of the field
    // added for it below.
    const QList<std::pair<QString, QString>> captions{
        {QStringLiteral("pinpai"), Texts::text(QStringLiteral("brand"))},
        {QStringLiteral("chexi"), Texts::text(QStringLiteral("cars"))},
        {QStringLiteral("chexing"), Texts::text(QStringLiteral("models"))},
        {QStringLiteral("chejiahaoma"), Texts::text(QStringLiteral("frame_num"))},
        {QStringLiteral("chepaihaoma"), Texts::text(QStringLiteral("license_plate_num"))},
        {QStringLiteral("xingshilicheng"), Texts::text(QStringLiteral("mileagess"))},
        {QStringLiteral("goucheriqi"), Texts::text(QStringLiteral("buy_date"))},
    };
    for (int row = 0; row < captions.size(); ++row) {
        auto *caption = new QLabel(captions.at(row).second, m_extendView);
        caption->setObjectName(captions.at(row).first);
        // The caption spans x 6 to 94, leaving a 4-pixel gap before the field at x 98.
        caption->setGeometry(kCaptionX, row * kRowPitch, kCaptionWidth, kFieldHeight);
        caption->setWordWrap(true);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setStyleSheet(QStringLiteral("color: #4b5866; font-size: 13px;"));
    }

    // The row numbers must follow the caption order above, or a field would sit beside another
    // field's caption.
    m_brandTextField = addField(QStringLiteral("brandTextField"), 0);
    m_carSeriesTextField = addField(QStringLiteral("carSeriesTextField"), 1);
    m_carTypeTextField = addField(QStringLiteral("carTypeTextField"), 2);
    m_carBodyCodeTextField = addField(QStringLiteral("carBodyCodeTextField"), 3);
    m_carCodeTextField = addField(QStringLiteral("carCodeTextField"), 4);
    m_milTextField = addField(QStringLiteral("milTextField"), 5);
    m_milTextField->setInputMethodHints(Qt::ImhDigitsOnly);
    m_carBodyCodeTextField->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText);
    // The order brand, series, model is the order choiceButton indexes by.
    m_choiceButtons = {addChoiceButton(m_brandTextField, QStringLiteral("brandButton")),
                       addChoiceButton(m_carSeriesTextField, QStringLiteral("carSeriesButton")),
                       addChoiceButton(m_carTypeTextField, QStringLiteral("carTypeButton"))};
    connect(m_choiceButtons.at(0), &QPushButton::clicked, this, &VehicleModelSettingVC::doBrand);
    connect(m_choiceButtons.at(1), &QPushButton::clicked, this, &VehicleModelSettingVC::doCarSeries);
    connect(m_choiceButtons.at(2), &QPushButton::clicked, this, &VehicleModelSettingVC::doCarType);

    // Day only: the time of day sent is the one of the opening.
    m_datePicker = new QDateEdit(m_openedAt.date(), m_extendView);
    m_datePicker->setObjectName(QStringLiteral("datePicker"));
    m_datePicker->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    m_datePicker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_datePicker->setCalendarPopup(true);
    m_datePicker->setGeometry(kFieldX, 6 * kRowPitch, kFieldWidth, kFieldHeight);
    m_datePicker->setStyleSheet(QStringLiteral("QDateEdit { border: 1px solid #c9d2dc; border-radius: 4px;"
                                               " padding: 0 6px; background: white; font-size: 14px; color: #22303d; }"
                                               "QDateEdit::drop-down { border: none; width: 28px; }"
                                               "QDateEdit::down-arrow { image: url(%1); width: 14px; height: 14px; }")
                                    .arg(Images::path(QStringLiteral("DownAccessory.png"))));

    // The panel is a child of the screen, not of the form, so it can cover the rows below the
    // field; openList places it in screen coordinates.
    m_tView = new QWidget(this);
    m_tView->setObjectName(QStringLiteral("tView"));
    m_tView->resize(kFieldWidth, kPanelHeight);
    m_tView->hide();
    m_tableView = new QListWidget(m_tView);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setGeometry(0, 0, kFieldWidth, kPanelHeight);
    m_tableView->setUniformItemSizes(true);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setStyleSheet(QStringLiteral("QListWidget { border: 1px solid #9fb3c8; background: white; }"
                                              "QListWidget::item { border-bottom: 1px solid #eef1f4; padding-left: 6px; }"
                                              "QListWidget::item:selected { background: #d6efff; color: #22303d; }"));
    QFont rowFont = m_tableView->font();
    rowFont.setPixelSize(12);
    m_tableView->setFont(rowFont);
    // A row's index is its index in m_dataList, since reloadRows adds one item per entry in order.
    connect(m_tableView, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { didSelectRow(m_tableView->row(item)); });
    // Looking through the rows puts the keyboard away.
    connect(m_tableView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (QLineEdit *field = fieldOf(m_editingField))
            field->clearFocus();
    });
    // Made once and kept hidden; reloadRows lays it over the list while a list is loading.
    m_loadingCell = Helper::getLoadMoreCell(m_tableView, Texts::text(QStringLiteral("LoadingText")), true, false,
                                            Qt::gray, kRowHeight);
    m_loadingCell->hide();

    m_doneButton = makeBarTextButton(Texts::text(QStringLiteral("done")), QStringLiteral("done"));
    connect(m_doneButton, &QPushButton::clicked, this, &VehicleModelSettingVC::done);
    navigationItem()->setRightBarButtonItem(m_doneButton);
}

// The event filter lets eventFilter see focus entering and leaving the field. Return drops the
// focus, and the FocusOut that follows puts a raised form back.
QLineEdit *VehicleModelSettingVC::addField(const QString &name, int row)
{
    auto *field = new QLineEdit(m_extendView);
    field->setObjectName(name);
    field->setGeometry(kFieldX, row * kRowPitch, kFieldWidth, kFieldHeight);
    field->setStyleSheet(kFieldStyle);
    field->installEventFilter(this);
    connect(field, &QLineEdit::returnPressed, field, [field] { field->clearFocus(); });
    return field;
}

// The field's geometry must already be set, since the button is placed from it. For a field at x
// 98 and 214 wide, right() is 311, so the button spans x 282 to 309, one pixel inside the border.
// NoFocus keeps a click on the button from taking the focus from the field being edited.
QPushButton *VehicleModelSettingVC::addChoiceButton(QLineEdit *field, const QString &name)
{
    field->setTextMargins(0, 0, kChoiceButtonWidth - 4, 0);
    auto *button = new QPushButton(m_extendView);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setIcon(Images::icon(QStringLiteral("DownAccessory.png")));
    button->setIconSize(QSize(14, 14));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    const QRect frame = field->geometry();
    button->setGeometry(frame.right() - kChoiceButtonWidth + 1, frame.top() + 1, kChoiceButtonWidth - 2,
                        frame.height() - 2);
    return button;
}

QPushButton *VehicleModelSettingVC::choiceButton(ChoiceField field) const
{
    // Indexes m_choiceButtons as brand, series, model; any value outside those three slots gives
    // nullptr.
    const int index = int(field) - 1;
    return index >= 0 && index < m_choiceButtons.size() ? m_choiceButtons.at(index) : nullptr;
}

// None gives nullptr, which callers such as the scroll bar handler check for; openList takes the
// result as non-null.
QLineEdit *VehicleModelSettingVC::fieldOf(ChoiceField field) const
{
    switch (field) {
    case ChoiceField::Brand:
        return m_brandTextField;
    case ChoiceField::Series:
        return m_carSeriesTextField;
    case ChoiceField::Model:
        return m_carTypeTextField;
    case ChoiceField::None:
        break;
    }
    return nullptr;
}

VehicleModelSettingVC::ChoiceField VehicleModelSettingVC::choiceOf(const QObject *field) const
{
    if (field == m_brandTextField)
        return ChoiceField::Brand;
    if (field == m_carSeriesTextField)
        return ChoiceField::Series;
    if (field == m_carTypeTextField)
        return ChoiceField::Model;
    return ChoiceField::None;
}

// Follows m_editingField rather than the widget's visibility; hidePanel resets both together.
bool VehicleModelSettingVC::isPanelShown() const
{
    return m_tView && m_editingField != ChoiceField::None;
}

QStringList VehicleModelSettingVC::shownRows() const
{
    // While loading, the list widget is empty and the loading cell lies over it, so its text is
    // what is shown.
    if (m_isLoading)
        return {Texts::text(QStringLiteral("LoadingText"))};
    QStringList rows;
    for (int i = 0; i < m_tableView->count(); ++i)
        rows.append(m_tableView->item(i)->text());
    return rows;
}

QDateTime VehicleModelSettingVC::buyTime() const
{
    // E.g. a day picked on a screen opened at 14:05:30 is sent with 14:05:30.
    return QDateTime(m_datePicker->date(), m_openedAt.time());
}

void VehicleModelSettingVC::doBrand()
{
    toggleList(ChoiceField::Brand);
}

void VehicleModelSettingVC::doCarSeries()
{
    toggleList(ChoiceField::Series);
}

void VehicleModelSettingVC::doCarType()
{
    toggleList(ChoiceField::Model);
}

// A button press while the panel is open only closes it, even when it serves another field.
// Setting m_isLoading here makes the panel show the loading row until the fresh answer even when
// it already holds this field's rows, whereas a tap that opens the list directly shows those rows
// at once.
void VehicleModelSettingVC::toggleList(ChoiceField field)
{
    if (isPanelShown()) {
        hidePanel();
        return;
    }
    m_isLoading = true;
    openList(field);
}

void VehicleModelSettingVC::openList(ChoiceField field)
{
    // Rows of another field are no choice for this one: until its answer the panel shows the loading row.
    if (m_listField != field) {
        m_dataList.clear();
        m_listField = field;
        m_isLoading = true;
    }
    m_editingField = field;
    const QLineEdit *edit = fieldOf(field);
    // The field's bottom-left corner in screen coordinates, so the panel hangs right under the
    // field.
    const QPoint corner = edit->mapTo(this, QPoint(0, edit->height()));
    m_tView->move(corner);
    m_tView->show();
    m_tView->raise();
    // Shows the loading row or the rows already held before the request goes out.
    reloadRows();
    requestList(field);
}

void VehicleModelSettingVC::requestList(ChoiceField field)
{
    switch (field) {
    case ChoiceField::Brand:
        loadBrand();
        break;
    case ChoiceField::Series:
        loadCarSeries();
        break;
    case ChoiceField::Model:
        loadCarType();
        break;
    case ChoiceField::None:
        break;
    }
}

void VehicleModelSettingVC::loadBrand()
{
    loadList(ChoiceField::Brand, QStringLiteral("SearchCarBrandList"), std::nullopt);
}

void VehicleModelSettingVC::loadCarSeries()
{
    const QString brand = m_brandTextField->text();
    // A blank brand leads to the empty-operation path of loadList, so no series request is sent.
    if (!Helper::isNOTStringNullOrWhitespace(std::optional<QString>(brand))) {
        loadList(ChoiceField::Series, QString(), std::nullopt);
        return;
    }
    loadList(ChoiceField::Series, QStringLiteral("SearchAllCarCarSeriesList"),
             QJsonObject{{QStringLiteral("BrandName"), brand}});
}

void VehicleModelSettingVC::loadCarType()
{
    const QString series = m_carSeriesTextField->text();
    if (!Helper::isNOTStringNullOrWhitespace(std::optional<QString>(series))) {
        loadList(ChoiceField::Model, QString(), std::nullopt);
        return;
    }
    // Unlike the flat series body, this name travels inside "opt".
    loadList(ChoiceField::Model, QStringLiteral("SearchCarDataStr"),
             QJsonObject{{QStringLiteral("opt"), QJsonObject{{QStringLiteral("CarSeriesName"), series}}}});
}

// No operation: the field it depends on is blank, so the list is empty at once and an answer still under
// way for this field no longer counts.
void VehicleModelSettingVC::loadList(ChoiceField field, const QString &operation, const std::optional<QJsonObject> &body)
{
    if (operation.isEmpty()) {
        ServiceRequest::invalidate(this, listKind(field));
        m_dataList.clear();
        m_listField = field;
        m_isLoading = false;
        // The panel now shows no rows, and didSelectRow finds nothing to pick.
        reloadRows();
        return;
    }
    ServiceRequest::operation(operation, body)
        .showsActivity()
        .kind(listKind(field))
        .read(this, &VehicleModelChoice::readList,
              [this, field](const ServiceRequest::Result<QList<QStringList>> &result) {
                  // The panel moved on to another field or closed: this answer is nobody's.
                  if (field != m_editingField)
                      return;
                  m_isLoading = false;
                  if (result.ok()) {
                      // Only a successful answer replaces the rows. After a failure the rows
                      // already held stay: none after a switch of field, since openList cleared
                      // them, or this field's earlier list otherwise.
                      m_dataList = *result.value;
                      m_listField = field;
                  } else {
                      qCDebug(lcReports) << "vehicle model list failed:" << result.call.errorText;
                      alert(QStringLiteral("loading_failed"), this);
                  }
                  reloadRows();
              });
}

// With m_editingField at None, every answer still under way is dropped by loadList's handler.
void VehicleModelSettingVC::hidePanel()
{
    m_tView->hide();
    m_editingField = ChoiceField::None;
    m_isLoading = false;
}

void VehicleModelSettingVC::reloadRows()
{
    m_tableView->clear();
    // The list is cleared first, so the loading cell is the only thing shown; it is placed inside
    // the frame and given the viewport's width.
    if (m_isLoading) {
        Helper::getLoadMoreCell(m_tableView, Texts::text(QStringLiteral("LoadingText")), true, false, Qt::gray,
                                kRowHeight);
        m_loadingCell->move(m_tableView->frameWidth(), m_tableView->frameWidth());
        m_loadingCell->resize(m_tableView->viewport()->width(), kRowHeight);
        m_loadingCell->show();
        return;
    }
    m_loadingCell->hide();
    const bool isModel = m_editingField == ChoiceField::Model;
    for (const QStringList &row : std::as_const(m_dataList)) {
        auto *item = new QListWidgetItem(VehicleModelChoice::rowText(row, isModel), m_tableView);
        item->setSizeHint(QSize(0, kRowHeight));
        // A model row without a key stays visible but can be neither clicked nor selected.
        if (!VehicleModelChoice::isChoosable(row, isModel))
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
}

void VehicleModelSettingVC::didSelectRow(int row)
{
    // m_listField must match the field being edited, so rows held for another field can never be
    // written into this one.
    if (m_isLoading || m_editingField == ChoiceField::None || m_listField != m_editingField || row < 0
        || row >= m_dataList.size())
        return;
    const QStringList &chosen = m_dataList.at(row);
    const bool isModel = m_editingField == ChoiceField::Model;
    if (!VehicleModelChoice::isChoosable(chosen, isModel))
        return;
    QLineEdit *field = fieldOf(m_editingField);
    field->setText(VehicleModelChoice::rowText(chosen, isModel));
    // A long model name shows its start, not its end.
    field->setCursorPosition(0);
    // Only a model choice is kept whole; its field 0 becomes "CartTId" in setCarType, and done
    // refuses to save without it.
    if (isModel)
        m_selectedCarType = chosen;
    hidePanel();
}

bool VehicleModelSettingVC::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    // When focus moves between fields, Qt delivers the old field's FocusOut before the new field's
    // FocusIn, so the form is back in place before its frame is recorded again.
    if (field && event->type() == QEvent::FocusIn) {
        textFieldDidBeginEditing(field);
        // Only a tap on the field asks for its list: Qt also hands focus on with the tab reason when a
        // screen is covered or a widget hides, which is no user's wish to see a list.
        const bool tapped = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
        if (tapped && choiceOf(field) != ChoiceField::None)
            openList(choiceOf(field));
    } else if (field && event->type() == QEvent::FocusOut) {
        textFieldDidEndEditing();
    }
    // The event is never consumed; the field still handles its own focus.
    return Screen::eventFilter(watched, event);
}

void VehicleModelSettingVC::textFieldDidBeginEditing(QLineEdit *field)
{
    // Recorded before the keyboard check, so textFieldDidEndEditing always restores the frame the
    // form had at focus-in.
    m_oldFrame = m_extendView->geometry();
    // Only an on-screen keyboard covers the form; on a desktop it stays where it is.
    if (!QGuiApplication::inputMethod()->isVisible())
        return;
    // Worked case: a row-5 field at y 210 in a form at y 40 gives 210 + 32 + 40 + 40 = 322; if
    // height() - kKeyboardHeight were 264, the rise would be 58 and the form would move up to y
    // -18.
    const int rise = field->y() + kFieldMargin + kBarHeight + m_extendView->y() - (height() - kKeyboardHeight);
    if (rise >= 1)
        m_extendView->move(m_oldFrame.x(), m_oldFrame.y() - rise);
}

void VehicleModelSettingVC::textFieldDidEndEditing()
{
    // Before any focus-in, m_oldFrame is a default, invalid QRect, so nothing moves.
    if (m_oldFrame.isValid())
        m_extendView->setGeometry(m_oldFrame);
}

void VehicleModelSettingVC::mousePressEvent(QMouseEvent *event)
{
    // Only presses that reach the screen itself close the panel; a press taken by a child widget,
    // such as the list, never gets here.
    if (isPanelShown())
        hidePanel();
    Screen::mousePressEvent(event);
}

void VehicleModelSettingVC::done()
{
    // Stops a second save while one is still under way; the reply handler clears the flag.
    if (m_saving)
        return;
    const auto filled = [](const QLineEdit *field) {
        return Helper::isNOTStringNullOrWhitespace(std::optional<QString>(field->text()));
    };
    // The model must be picked from the list, not typed, and the three free fields must not be
    // blank; brand, series and date are not checked.
    if (!m_selectedCarType || !filled(m_carCodeTextField) || !filled(m_carBodyCodeTextField) || !filled(m_milTextField)) {
        alert(QStringLiteral("content_no_nil"), this);
        return;
    }
    setCarType();
}

void VehicleModelSettingVC::setCarType()
{
    // Without m_deviceDetail the serial number is sent empty.
    const QString serial = m_deviceDetail ? ValueKinds::display(m_deviceDetail->serialNumber) : QString();
    const QJsonObject opt = VehicleModelChoice::opt(m_selectedCarType->value(0), m_milTextField->text(),
                                                    m_carCodeTextField->text(), m_carBodyCodeTextField->text(), buyTime());
    m_saving = true;
    // The outcome is told even when the user went back meanwhile, so the alert hangs on the navigation.
    QObject *context = navigationController() ? static_cast<QObject *>(navigationController()) : this;
    QPointer<VehicleModelSettingVC> self(this);
    QPointer<QWidget> over(navigationController() ? static_cast<QWidget *>(navigationController()) : this);
    ServiceRequest::operation(QStringLiteral("SetKVD913DOpt"),
                              QJsonObject{{QStringLiteral("Serialnumber"), serial}, {QStringLiteral("opt"), opt}})
        .showsActivity()
        .command(context, [self, over](bool succeeded, const ServiceCall &call) {
            // m_saving is reset only while the screen still exists.
            if (self)
                self->m_saving = false;
            if (!succeeded) {
                qCDebug(lcReports) << "SetKVD913DOpt failed:" << call.errorText;
                alert(QStringLiteral("failure"), over);
                return;
            }
            alert(QStringLiteral("success"), over, [self](int button) {
                // Only the first button (index 0) closes the screen, and only while the screen
                // exists and is still the top of its navigation stack.
                if (button != 0 || !self)
                    return;
                NavigationController *navigation = self->navigationController();
                if (navigation && navigation->topViewController() == self)
                    navigation->popViewControllerAnimated(true);
            });
        });
}
