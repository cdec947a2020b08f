/*
 * Holds the system dialog's link page: a choice of link for the next start, and the WiFi module's
 * address, mode, names and passwords. The constructor builds the widgets and queues the module's
 * read commands at once. showEvent starts a timer that calls refresh every REFRESH_MS, and
 * hideEvent stops it; refresh copies into the widgets only the replies that came in. Clicks either
 * store the link choice or queue text commands on link_, so what the module answers shows up on a
 * later refresh.
 */
#include "app/connection_page.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/message_boxes.h"
#include "app/ui_text.h"
#include "link/wifi_settings.h"
#include "platform/net_address.h"
#include "storage/data_folders.h"
#include "text/program_texts.h"

namespace tq370 {

ConnectionPage::ConnectionPage(QWidget* parent, LinkContext& link, ConnectionSetup setup,
                               MessageBoxes& boxes)
    : QWidget(parent),
      link_(link),
      setup_(setup),
      boxes_(boxes),
      usb_(new QRadioButton(this)),
      wifi_(new QRadioButton(this)),
      hotspot_(new QRadioButton(this)),
      router_(new QRadioButton(this)),
      modeChoice_(new QButtonGroup(this)),
      addressLabel_(new QLabel(this)),
      address_(new QLineEdit(this)),
      hotSsidLabel_(new QLabel(this)),
      hotSsid_(new QLineEdit(this)),
      hotPasswordLabel_(new QLabel(this)),
      hotPassword_(new QLineEdit(this)),
      routeSsidLabel_(new QLabel(this)),
      routeSsid_(new QLineEdit(this)),
      routePasswordLabel_(new QLabel(this)),
      routePassword_(new QLineEdit(this)),
      read_(new QPushButton(this)),
      setHot_(new QPushButton(this)),
      setRoute_(new QPushButton(this)) {
    // The link pair and the mode pair get groups of their own: buttons in a QButtonGroup follow
    // the group's exclusivity instead of their shared parent's, so choosing hotspot does not
    // uncheck USB. Only the mode group is kept, because clearModeChoice needs it.
    auto* linkChoice = new QButtonGroup(this);
    linkChoice->addButton(usb_);
    linkChoice->addButton(wifi_);
    modeChoice_->addButton(hotspot_);
    modeChoice_->addButton(router_);
    // Neither is checked when this run uses another link.
    usb_->setChecked(setup_.running == TransportKind::Usb);
    wifi_->setChecked(setup_.running == TransportKind::WiFi);
    address_->setReadOnly(true);
    relabel();
    // Queued here so that replies may already be waiting when the page is first shown and
    // refreshed.
    queueWifiReadCommands(link_);

    // The timer runs only between showEvent and hideEvent, so a hidden page does not poll.
    connect(&timer_, &QTimer::timeout, this, [this] { refresh(); });
    // Clicks only: what the page shows itself must send nothing.
    connect(usb_, &QRadioButton::clicked, this, [this] { linkChosen(TransportKind::Usb); });
    connect(wifi_, &QRadioButton::clicked, this, [this] { linkChosen(TransportKind::WiFi); });
    connect(hotspot_, &QRadioButton::clicked, this, [this] { hotspotChosen(); });
    connect(router_, &QRadioButton::clicked, this, [this] { routerChosen(); });
    connect(read_, &QPushButton::clicked, this, [this] { readAgain(); });
    connect(setHot_, &QPushButton::clicked, this, [this] { setHotspot(); });
    connect(setRoute_, &QPushButton::clicked, this, [this] { setRouter(); });

    // Column 2 stretches so the four choices stay packed at the left.
    auto* choices = new QGridLayout;
    choices->addWidget(usb_, 0, 0);
    choices->addWidget(wifi_, 0, 1);
    choices->addWidget(hotspot_, 1, 0);
    choices->addWidget(router_, 1, 1);
    choices->setColumnStretch(2, 1);
    // Column 4 holds the three action buttons; columns 1 and 3 (the entry boxes) take the spare
    // width.
    auto* fields = new QGridLayout;
    fields->addWidget(addressLabel_, 0, 0);
    fields->addWidget(address_, 0, 1);
    fields->addWidget(read_, 0, 4);
    fields->addWidget(hotSsidLabel_, 1, 0);
    fields->addWidget(hotSsid_, 1, 1);
    fields->addWidget(hotPasswordLabel_, 1, 2);
    fields->addWidget(hotPassword_, 1, 3);
    fields->addWidget(setHot_, 1, 4);
    fields->addWidget(routeSsidLabel_, 2, 0);
    fields->addWidget(routeSsid_, 2, 1);
    fields->addWidget(routePasswordLabel_, 2, 2);
    fields->addWidget(routePassword_, 2, 3);
    fields->addWidget(setRoute_, 2, 4);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(choices);
    page->addLayout(fields);
    page->addStretch();
}

void ConnectionPage::relabel() {
    usb_->setText(uiText(TEXT_LINK_USB));
    wifi_->setText(uiText(TEXT_LINK_WIFI));
    hotspot_->setText(uiText(TEXT_MODE_HOTSPOT));
    router_->setText(uiText(TEXT_MODE_ROUTER));
    addressLabel_->setText(uiText(TEXT_CURRENT_IP));
    hotSsidLabel_->setText(uiText(TEXT_HOTSPOT_SSID));
    hotPasswordLabel_->setText(uiText(TEXT_HOTSPOT_PASSWORD));
    routeSsidLabel_->setText(uiText(TEXT_ROUTER_SSID));
    routePasswordLabel_->setText(uiText(TEXT_ROUTER_PASSWORD));
    read_->setText(uiText(TEXT_GET_DATA));
    setHot_->setText(uiText(TEXT_SET_HOTSPOT));
    setRoute_->setText(uiText(TEXT_SET_ROUTER));
}

// Refreshes first so replies that came while hidden show at once, then polls and asks the module
// again. It relabels because the language may have changed while the page was hidden.
void ConnectionPage::showEvent(QShowEvent* event) {
    refresh();
    timer_.start(REFRESH_MS);
    queueWifiReadCommands(link_);
    relabel();
    QWidget::showEvent(event);
}

void ConnectionPage::hideEvent(QHideEvent* event) {
    timer_.stop();
    QWidget::hideEvent(event);
}

void ConnectionPage::refresh() {
    // Each reading is optional, and a missing one leaves its widget as it was, including whatever
    // the user typed.
    const WifiReadings readings = takeWifiReadings(link_);
    if (readings.address) address_->setText(QString::fromStdString(ipv4Text(*readings.address)));
    if (readings.mode) {
        (*readings.mode == WifiMode::Router ? router_ : hotspot_)->setChecked(true);
    }
    // The pairs refer to the members of readings, which lives until the end of this function.
    const std::pair<const std::optional<std::string>&, QLineEdit*> names[] = {
        {readings.routerSsid, routeSsid_},
        {readings.routerPassword, routePassword_},
        {readings.hotspotSsid, hotSsid_},
        {readings.hotspotPassword, hotPassword_},
    };
    for (const auto& [reply, box] : names) {
        if (reply) box->setText(QString::fromStdString(*reply));
    }
}

void ConnectionPage::clearModeChoice() {
    // An exclusive group refuses to leave no button checked, so exclusivity is lifted while both
    // are cleared.
    modeChoice_->setExclusive(false);
    hotspot_->setChecked(false);
    router_->setChecked(false);
    modeChoice_->setExclusive(true);
}

void ConnectionPage::readAgain() {
    // Empties the mode and the four name and password boxes, so that what appears after the next
    // refresh comes only from the new replies. The address box is kept.
    clearModeChoice();
    for (QLineEdit* box : {hotSsid_, hotPassword_, routeSsid_, routePassword_}) box->clear();
    queueWifiReadCommands(link_);
}

void ConnectionPage::linkChosen(TransportKind kind) {
    // Written for the next start; a failed write is not shown, the notice comes anyway.
    storeConfiguredLink(setup_.folders, DataFolders::runningProgramName(), {kind, setup_.baudRate});
    // Called with the text alone, as a notice; its answer is not used.
    boxes_.ask(uiText(TEXT_LINK_STORED));
}

void ConnectionPage::hotspotChosen() {
    queueTextCommand(link_, wifiModeCommand(WifiMode::Hotspot));
}

void ConnectionPage::routerChosen() {
    // A "no" queues nothing.
    if (!boxes_.ask(uiText(TEXT_ROUTER_QUESTION), {}, BoxButtons::YesNo)) return;
    queueTextCommand(link_, wifiModeCommand(WifiMode::Router));
}

void ConnectionPage::setHotspot() {
    // The boxes' text is passed as it is; the request may carry a problem next to the commands
    // built so far.
    queueSetting(
        hotspotSettingCommands(hotSsid_->text().toStdString(), hotPassword_->text().toStdString()));
}

void ConnectionPage::setRouter() {
    queueSetting(routerSettingCommands(routeSsid_->text().toStdString(),
                                       routePassword_->text().toStdString()));
}

void ConnectionPage::queueSetting(const WifiSettingRequest& request) {
    // The commands made before a problem are sent all the same.
    for (const TextCommand& command : request.commands) queueTextCommand(link_, command);
    if (request.problem == WifiSettingProblem::None) return;
    // The problem's text in the current language, taken as UTF-8.
    boxes_.ask(QString::fromUtf8(wifiSettingProblemText(request.problem, currentLanguage())));
}

}  // namespace tq370
