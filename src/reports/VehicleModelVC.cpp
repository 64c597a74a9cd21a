/*
 * Shows the parameter sheet of the model a device is registered for. viewDidLoad builds one view
 * per segment from VehicleModelSheet and lends only the selected one to the scroll area. Each
 * viewWillAppear starts a chain: GetDeviceDetial reads the device again, its KVD913 "CartTId" is
 * sent to GetCarData, and the sheet answer fills every value label and then the brand logo. A
 * failed step alerts "loading_failed" and leaves the record, the car data and the labels as they
 * were. The right bar button pushes the settings screen with the current record.
 */
#include "VehicleModelVC.h"

#include "AlertBox.h"
#include "BarTextButton.h"
#include "BrandLogo.h"
#include "DeviceReaders.h"
#include "HelperSettings.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "ReportsLogging.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "SegmentedControl.h"
#include "ServiceAnswer.h"
#include "ServiceRequest.h"
#include "Texts.h"
#include "ValueKinds.h"
#include "VehicleModelReaders.h"
#include "VehicleModelSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// This is the logo label's fixed box; a fetched logo is scaled to fit inside it while keeping its
// aspect.
constexpr int kLogoWidth = 120;
constexpr int kLogoHeight = 64;
// Every caption gets this one width, so the value labels start at the same x in every row.
constexpr int kCaptionWidth = 118;

// The model key of a record: "CartTId" as it came, text or number (a blank text included: the service
// decides what it names); none when the record has no KVD913 settings or the member is absent or null.
std::optional<QJsonValue> carTypeId(const Device &device)
{
    // Without KVD913 settings there is no model to ask for, so initWithCarData returns and the
    // sheet keeps its old values.
    if (!device.kvd913DeviceConfig)
        return std::nullopt;
    const QJsonValue id = device.kvd913DeviceConfig->cartTID;
    // The value goes on unconverted, because GetCarData takes "_id" as whatever JSON type the
    // record held.
    if (!ValueKinds::hasValue(id))
        return std::nullopt;
    return id;
}

// Adapts the reader to ServiceRequest::read: a null record becomes nullopt, which the callback
// then sees as a failed result.
std::optional<std::shared_ptr<Device>> readDetail(const QString &text)
{
    std::shared_ptr<Device> device = Tool::readDeviceDetailFromJson(text);
    if (!device)
        return std::nullopt;
    return device;
}

// Only a sheet in "d" is a sheet; an answer without one says nothing about the model.
std::optional<CarData> readSheet(const QString &text)
{
    // Checks for an object in "d" before parsing, so an answer without a sheet fails instead of
    // yielding an empty CarData.
    if (!ServiceAnswer::d(text).isObject())
        return std::nullopt;
    return Tool::readCarDataFromJson(text);
}

void alertLoadingFailed(QWidget *screen)
{
    // Attaches the alert to the screen's window, with a single "done" button and no action.
    AlertBox::present(Texts::text(QStringLiteral("prompt")), Texts::text(QStringLiteral("loading_failed")),
                      Texts::text(QStringLiteral("done")), {}, {}, screen->window());
}

QWidget *sheetRow(const VehicleModelSheet::Row &row, int tag, QWidget *parent)
{
    // Each row is a caption and a value label side by side. valueLabel finds the value label by
    // the name "value<tag>", so that name format must match the one used there.
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("row"));
    line->setAttribute(Qt::WA_StyledBackground, true);
    line->setStyleSheet(QStringLiteral("#row { border-bottom: 1px solid #e3e7ec; }"));
    line->setMinimumHeight(34);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(12, 4, 12, 4);
    layout->setSpacing(8);

    auto *caption = new QLabel(line);
    caption->setObjectName(row.captionName);
    caption->setFixedWidth(kCaptionWidth);
    caption->setWordWrap(true);
    caption->setStyleSheet(QStringLiteral("color: #7a8590; font-size: 13px;"));

    auto *value = new QLabel(line);
    // Tag 3 gives "value3"; each segment view reuses tags 1 to n, so valueLabel searches within
    // one segment view only.
    value->setObjectName(QStringLiteral("value%1").arg(tag));
    value->setProperty("tag", tag);
    // Plain text makes a value that contains markup show its characters instead of being
    // interpreted.
    value->setTextFormat(Qt::PlainText);
    value->setWordWrap(true);
    value->setStyleSheet(QStringLiteral("color: #22303d; font-size: 13px;"));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);

    layout->addWidget(caption, 0, Qt::AlignVCenter);
    layout->addWidget(value, 1, Qt::AlignVCenter);
    return line;
}

} // namespace

VehicleModelVC::VehicleModelVC(QWidget *parent)
    : Screen(parent)
    , m_logoDeadlineMs(BrandLogo::kDeadlineMs)
{
    setObjectName(ScreenName::kVehicleModelVC);
}

QWidget *VehicleModelVC::segmentView(int index) const
{
    // Any index outside the built views gives nullptr, for example before viewDidLoad, when the
    // list is empty.
    return index >= 0 && index < m_segmentViews.size() ? m_segmentViews.at(index) : nullptr;
}

QLabel *VehicleModelVC::valueLabel(int segment, int tag) const
{
    QWidget *view = segmentView(segment);
    // findChild searches the whole subtree, which reaches the value labels nested inside their row
    // widgets.
    return view ? view->findChild<QLabel *>(QStringLiteral("value%1").arg(tag)) : nullptr;
}

void VehicleModelVC::viewDidLoad()
{
    setStyleSheet(QStringLiteral("VehicleModelVC { background: white; }"));
    setAttribute(Qt::WA_StyledBackground, true);

    m_segment = new SegmentedControl(this);
    m_segment->setObjectName(QStringLiteral("segment"));
    QStringList titles;
    // Titles follow the table's order, so control index i always names segment i.
    for (const VehicleModelSheet::Segment &segment : VehicleModelSheet::segments())
        titles.append(Texts::text(segment.titleKey));
    m_segment->setItems(titles);
    m_segment->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid rgb(29,187,254); background: white; color: rgb(29,187,254);"
        " padding: 4px 1px; font-size: 14px; }"
        "QPushButton:checked { background: rgb(29,187,254); color: white; }"));
    connect(m_segment, &SegmentedControl::valueChanged, this, &VehicleModelVC::segmentValueChanged);

    // Builds all four views up front, so switching segments only moves widgets and never rebuilds
    // rows.
    for (int i = 0; i < VehicleModelSheet::segments().size(); ++i)
        m_segmentViews.append(buildSegmentView(i));

    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    // A resizable widget makes the segment view's width follow the scroll area; with the
    // horizontal bar off, long values wrap instead of scrolling sideways.
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 5, 0, 0);
    layout->setSpacing(5);
    auto *segmentRow = new QHBoxLayout;
    segmentRow->setContentsMargins(8, 0, 8, 0);
    segmentRow->addWidget(m_segment);
    layout->addLayout(segmentRow);
    layout->addWidget(m_scrollView, 1);

    setTitle(Texts::text(QStringLiteral("vehicle_record")));
    // Basic shows first. Its view is handed to the scroll area directly here, not through
    // segmentValueChanged.
    m_segment->setSelectedSegmentIndex(VehicleModelSheet::Basic);
    m_scrollView->setWidget(m_segmentViews.at(VehicleModelSheet::Basic));

    m_carTypeButton = makeBarTextButton(Texts::text(QStringLiteral("car_type")), QStringLiteral("carType"));
    connect(m_carTypeButton, &QPushButton::clicked, this, &VehicleModelVC::setCarType);
    navigationItem()->setRightBarButtonItem(m_carTypeButton);
}

QWidget *VehicleModelVC::buildSegmentView(int index)
{
    const VehicleModelSheet::Segment &segment = VehicleModelSheet::segments().at(index);
    // Held by the screen while another segment shows; the scroll view borrows one at a time.
    auto *view = new QWidget(this);
    view->hide();
    view->setObjectName(segment.viewName);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    if (index == VehicleModelSheet::Basic) {
        // Only Basic carries the logo; loadLogo relies on m_imageView, which exists once this
        // segment is built.
        m_imageView = new QLabel(view);
        m_imageView->setObjectName(QStringLiteral("imageView"));
        m_imageView->setFixedSize(kLogoWidth, kLogoHeight);
        m_imageView->setAlignment(Qt::AlignCenter);
        column->addWidget(m_imageView, 0, Qt::AlignHCenter);
    }
    for (int i = 0; i < segment.rows.size(); ++i) {
        QWidget *row = sheetRow(segment.rows.at(i), i + 1, view);
        // Finds the caption by the object name the table gave it and sets its translated text.
        row->findChild<QLabel *>(segment.rows.at(i).captionName)->setText(Texts::text(segment.rows.at(i).captionKey));
        column->addWidget(row);
    }
    // The stretch keeps short segments at the top of the scroll area.
    column->addStretch(1);
    return view;
}

void VehicleModelVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    // Reloading on every appearance is what makes a model chosen in the settings screen show up
    // when the user comes back.
    loadDeciveDetail();
}

void VehicleModelVC::loadDeciveDetail()
{
    if (!m_deviceDetail) {
        qCDebug(lcReports) << "vehicle model: no device to read";
        return;
    }
    // The serial number is sent in its display form, whatever JSON type the record holds it as.
    const QJsonObject body{{QStringLiteral("SerialNumber"), ValueKinds::display(m_deviceDetail->serialNumber)}};
    ServiceRequest::operation(QStringLiteral("GetDeviceDetial"), body)
        .read(this, &readDetail, [this](const ServiceRequest::Result<std::shared_ptr<Device>> &result) {
            if (!result.ok()) {
                qCDebug(lcReports) << "vehicle model: device detail failed:" << result.call.errorText;
                alertLoadingFailed(this);
                return;
            }
            // Replaces the pointer instead of writing through it, so the opener's copy of the
            // record stays untouched.
            m_deviceDetail = *result.value;
            initWithCarData();
        });
}

void VehicleModelVC::initWithCarData()
{
    // m_deviceDetail is non-null here: loadDeciveDetail returns early without one, and readDetail
    // turns a null record into a failure.
    const std::optional<QJsonValue> id = carTypeId(*m_deviceDetail);
    // With no model key, nothing is requested and the labels keep whatever they showed before.
    if (!id)
        return;
    ServiceRequest::operation(QStringLiteral("GetCarData"), QJsonObject{{QStringLiteral("_id"), *id}})
        .read(this, &readSheet, [this](const ServiceRequest::Result<CarData> &result) {
            if (!result.ok()) {
                qCWarning(lcReports).noquote() << result.call.errorText;
                alertLoadingFailed(this);
                return;
            }
            m_carData = *result.value;
            fillSegments();
        });
}

void VehicleModelVC::fillSegments()
{
    // Before viewDidLoad there are no labels to write into; the data is still kept in m_carData.
    if (!isViewLoaded())
        return;
    for (int index = 0; index < VehicleModelSheet::segments().size(); ++index) {
        const int tags = int(VehicleModelSheet::segments().at(index).rows.size());
        // Walks tags 1 to rows.size() of each segment, the same numbering sheetRow gave the
        // labels.
        for (int tag = 1; tag <= tags; ++tag) {
            if (QLabel *label = valueLabel(index, tag))
                label->setText(VehicleModelSheet::valueText(m_carData, index, tag));
        }
        // The logo is loaded once, while the loop is at the Basic segment, the only one that has
        // the image view.
        if (index == VehicleModelSheet::Basic)
            loadLogo();
    }
}

void VehicleModelVC::loadLogo()
{
    if (!Helper::isNOTStringNullOrWhitespace(m_carData.brandLogo)) {
        // Another brand's logo must not stay beside a model without one.
        ServiceRequest::invalidate(this, QStringLiteral("brandLogo"));
        // Clears the label so the previous model's logo does not remain.
        m_imageView->clear();
        return;
    }
    // BrandLogo::address can reject the stored text; this is handled like a missing logo, by
    // dropping any pending fetch and clearing the label.
    const std::optional<QString> url = BrandLogo::address(*m_carData.brandLogo);
    if (!url) {
        ServiceRequest::invalidate(this, QStringLiteral("brandLogo"));
        m_imageView->clear();
        return;
    }
    // Fetches the logo within m_logoDeadlineMs.
    BrandLogo::fetch(this, *url, m_logoDeadlineMs, [this](const QImage &logo) {
        // A null image, however the fetch ended, clears the label instead of leaving an older logo
        // in place.
        if (logo.isNull()) {
            m_imageView->clear();
            return;
        }
        // Scales the logo into the 120 by 64 box, keeping its aspect ratio and smoothing it.
        m_imageView->setPixmap(QPixmap::fromImage(
            logo.scaled(m_imageView->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    });
}

void VehicleModelVC::segmentValueChanged(int index)
{
    QWidget *view = segmentView(index);
    // An unknown index or the segment already shown changes nothing.
    if (!view || m_scrollView->widget() == view)
        return;
    // takeWidget hands ownership back to the caller, so the old view is reparented to the screen
    // to keep it alive and is hidden until it is chosen again.
    if (QWidget *shown = m_scrollView->takeWidget()) {
        shown->setParent(this);
        shown->hide();
    }
    m_scrollView->setWidget(view);
    // Views are created hidden, so the newly lent view must be shown explicitly.
    view->show();
}

void VehicleModelVC::setCarType()
{
    NavigationController *navigation = navigationController();
    // Without a navigation controller there is nowhere to push the chooser, so the click does
    // nothing.
    if (!navigation)
        return;
    QVariantMap args;
    // The record is passed only when there is one; the chooser gets no device argument otherwise.
    if (m_deviceDetail)
        args.insert(ScreenArg::kDeviceDetail, QVariant::fromValue(m_deviceDetail));
    // The factory may return null, for example for a name it cannot build; in that case nothing is
    // pushed.
    if (Screen *screen = ScreenFactory::create(ScreenName::kVehicleModelSettingVC, args))
        navigation->pushViewController(screen, true);
}
