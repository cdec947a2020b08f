#pragma once

#include <QTimer>
#include <QWidget>

#include <optional>

#include "link/configured_link.h"
#include "link/wifi_settings.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tq370 {

class DataFolders;
class MessageBoxes;
struct LinkContext;

// What the connection page knows of the program's link.
struct ConnectionSetup {
    const DataFolders& folders;            // where the choice for the next start is kept
    std::optional<TransportKind> running;  // the link of this run, once made
    int baudRate = DEFAULT_BAUD_RATE;      // the line speed of this run
};

// The system dialog's third page: the link type for the next start (USB or WiFi), and the
// processor's WiFi module: its address, hotspot or router mode, and the names and
// passwords of both, read and set as text commands that the link carries. While it is
// shown it takes the module's replies every REFRESH_MS.
class ConnectionPage : public QWidget {
public:
    static constexpr int REFRESH_MS = 500;

    ConnectionPage(QWidget* parent, LinkContext& link, ConnectionSetup setup, MessageBoxes& boxes);

    void relabel();
    // Shows the replies that arrived since the last refresh.
    void refresh();
    bool refreshing() const { return timer_.isActive(); }

    QRadioButton& usbButton() { return *usb_; }
    QRadioButton& wifiButton() { return *wifi_; }
    QRadioButton& hotspotButton() { return *hotspot_; }
    QRadioButton& routerButton() { return *router_; }
    QLineEdit& addressBox() { return *address_; }
    QLineEdit& hotspotSsidBox() { return *hotSsid_; }
    QLineEdit& hotspotPasswordBox() { return *hotPassword_; }
    QLineEdit& routerSsidBox() { return *routeSsid_; }
    QLineEdit& routerPasswordBox() { return *routePassword_; }
    QPushButton& readButton() { return *read_; }
    QPushButton& setHotspotButton() { return *setHot_; }
    QPushButton& setRouterButton() { return *setRoute_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void readAgain();
    void linkChosen(TransportKind kind);
    void hotspotChosen();
    void routerChosen();
    void setHotspot();
    void setRouter();
    void queueSetting(const WifiSettingRequest& request);
    void clearModeChoice();

    LinkContext& link_;
    ConnectionSetup setup_;
    MessageBoxes& boxes_;
    QTimer timer_;

    QRadioButton* usb_;
    QRadioButton* wifi_;
    QRadioButton* hotspot_;
    QRadioButton* router_;
    QButtonGroup* modeChoice_;
    QLabel* addressLabel_;
    QLineEdit* address_;
    QLabel* hotSsidLabel_;
    QLineEdit* hotSsid_;
    QLabel* hotPasswordLabel_;
    QLineEdit* hotPassword_;
    QLabel* routeSsidLabel_;
    QLineEdit* routeSsid_;
    QLabel* routePasswordLabel_;
    QLineEdit* routePassword_;
    QPushButton* read_;
    QPushButton* setHot_;
    QPushButton* setRoute_;
};

}  // namespace tq370
