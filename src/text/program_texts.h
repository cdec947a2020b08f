#pragma once

#include <string_view>

#include "text/language.h"
#include "text/text_entry.h"

namespace tq370 {

// The program's texts that are not entries of the UI string table: the small lists the
// engine, the transports, the update and the windows keep for themselves, in the same
// three languages.

// A text that exists in one language only, shown with that language's identifier.
struct SingleLanguageText {
    std::string_view text;
    Language language;
};

// --- The sync engine.
inline constexpr SingleLanguageText TEXT_THREAD_START_FAILED = {"创建串口发送线程失败！",
                                                                Language::SimplifiedChinese};
inline constexpr TextEntry TEXT_RECALL_FAILED = {"调用模式失败!", "調用模式失敗!",
                                                 "Invocation pattern of failure!"};
inline constexpr TextEntry TEXT_UPDATE_SCENE = {"更新场景参数:%5.0f %%", "更新場景參數:%5.0f %%",
                                                "Update Scene Data:%5.0f %%"};
// The link button while the last read-back left registers out.
inline constexpr TextEntry TEXT_LINK_INCOMPLETE = {"读取不完整", "讀取不完整", "Incomplete"};
// How many registers never arrived ("%zu") and the first of them ("%s").
inline constexpr TextEntry TEXT_READ_BACK_INCOMPLETE = {
    "读取不完整: %zu 个寄存器没有收到 (%s), 显示的不是设备的值。",
    "讀取不完整: %zu 個寄存器沒有收到 (%s), 顯示的不是設備的值。",
    "The read-back is incomplete: %zu registers never arrived (%s); what is shown for them "
    "is not the processor's."};
// Appended to the "Call" entry in the progress window of a mode recall.
inline constexpr std::string_view TEXT_ELLIPSIS = "...";

// Window caption: the program name, followed by the link's suffix (TransportTraits).
inline constexpr std::string_view CAPTION_PROGRAM = "TQ370";

// Confirmations of the WiFi module settings, the same in every language.
inline constexpr std::string_view CAPTION_WIFI = "WiFi";
inline constexpr std::string_view TEXT_ROUTER_SET = "Set RouteS:OK";
inline constexpr std::string_view TEXT_HOTSPOT_SET = "Set Hot:OK";
inline constexpr std::string_view TEXT_WIFI_MODE_SET = "WiFiMode:OK";
inline constexpr std::string_view TEXT_RESTORE_DONE = "Restore:OK";
inline constexpr std::string_view TEXT_RESTART_DONE = "Restart:OK";

// The checks of the WiFi module's settings.
inline constexpr TextEntry TEXT_SSID_EMPTY = {"SSID不能为空!", "SSID不能為空!",
                                              "SSID can't be empty!"};
inline constexpr TextEntry TEXT_PASSWORD_SHORT = {"密码不能小于8位!", "密碼不能小於8位!",
                                                  "Password cannot be less than eight!"};

// --- The transports: hints about this PC's set-up, in English only. The formats take the
// values named in their comments.

// Added to the channel lock's name while another program holds the USB channel.
inline constexpr SingleLanguageText TEXT_CHANNEL_BLOCKED_SUFFIX = {" Channel is Blocked!",
                                                                   Language::English};
// The channel lock's path and why it cannot serve, as "%s", "%s".
inline constexpr SingleLanguageText TEXT_CHANNEL_LOCK_UNUSABLE = {
    "The USB channel lock %s cannot be used (%s): the channel is opened without it.",
    Language::English};
// The vendor and product identifiers, as "%04x:%04x".
inline constexpr SingleLanguageText TEXT_USB_NO_PERMISSION = {
    "The processor (USB %04x:%04x) is connected, but this user may not open it. Install the "
    "udev rule from resources/linux (see the README), then unplug and replug the processor.",
    Language::English};
// The UDP port.
inline constexpr SingleLanguageText TEXT_WIFI_PORT_IN_USE = {
    "The WiFi text channel cannot be opened: UDP port %u is in use or refused. It is tried "
    "again every two seconds.",
    Language::English};
// The wanted port, the port used instead, the wanted port again and the program's path.
inline constexpr SingleLanguageText TEXT_WIFI_PORT_PRIVILEGED = {
    "UDP port %u may be used only with the capability to bind privileged ports; port %u is "
    "used instead. Processors that answer to port %u only are found once the program may bind "
    "it: sudo setcap cap_net_bind_service=+ep %s",
    Language::English};
// The UDP port.
inline constexpr SingleLanguageText TEXT_WIFI_FIREWALL = {
    "No processor has answered on WiFi yet. A firewall may drop the processor's replies to a "
    "broadcast: allow incoming UDP on port %u.",
    Language::English};

// --- The online update.
// English only.
// This copy's major and minor version, as "%u.%u".
inline constexpr SingleLanguageText TEXT_UPDATE_BY_PACKAGE = {
    "A newer version of TQ370 than this one (%u.%u) is available. This copy is installed in "
    "the system, whose package manager keeps its files: install the new tq370 package with "
    "apt instead of updating it here.",
    Language::English};
inline constexpr TextEntry TEXT_UPDATE_QUESTION = {"软件有更新,是否更新!", "軟件有更新,是否更新!",
                                                   "Software update,Whether to update!"};

// --- The program's own windows.

// Message-box buttons, as the system captions them in each language.
inline constexpr TextEntry TEXT_BUTTON_OK = {"确定", "確定", "OK"};
inline constexpr TextEntry TEXT_BUTTON_CANCEL = {"取消", "取消", "Cancel"};
inline constexpr TextEntry TEXT_BUTTON_YES = {"是", "是", "Yes"};
inline constexpr TextEntry TEXT_BUTTON_NO = {"否", "否", "No"};

// The title row's menu (a right click on the title) and the about box.
inline constexpr TextEntry TEXT_ABOUT_ENTRY = {"关于 TQ-R480(&A)...", "關於 TQ-R480(&A)...",
                                               "About TQ-R480(&A)..."};
inline constexpr TextEntry TEXT_ABOUT_CAPTION = {"关于 TQ370", "關於 TQ370", "About TQ370"};
inline constexpr TextEntry TEXT_ABOUT_BODY = {"TQ-R480 调音软件", "TQ-R480 調音軟件",
                                              "Tuning software for the TQ-R480"};

// While the program runs against its built-in simulated processor: appended to the window
// title, and told in the title row.
inline constexpr TextEntry TEXT_DEMO_SUFFIX = {" 演示", " 演示", " Demo"};
inline constexpr TextEntry TEXT_DEMO_NOTICE = {"演示：内置的模拟处理器", "演示：內置的模擬處理器",
                                               "Demo: the built-in simulated processor"};

// The WiFi client list.
inline constexpr TextEntry TEXT_WIFI_LIST_CAPTION = {"WIFI", "WIFI", "WIFI"};
inline constexpr TextEntry TEXT_WIFI_LIST_COLUMN = {"Client IP", "Client IP", "Client IP"};

// The routing dialog's captions; "%d" takes the input or output number (1-based).
inline constexpr TextEntry TEXT_ROUTING_INPUT = {"输入通道%d", "輸入通道%d", "InputCh%d"};
inline constexpr TextEntry TEXT_ROUTING_OUTPUT = {"输出通道%d", "輸出通道%d", "OutCh%d"};

// The system settings dialog and its tabs.
inline constexpr TextEntry TEXT_SYSTEM_CAPTION = {"System", "System", "System"};
inline constexpr TextEntry TEXT_TAB_MODES = {"模式/语言", "模式/語言", "Model/Language"};
inline constexpr TextEntry TEXT_TAB_LIBRARY = {"保存/上传", "保存/上傳", "Save/UpLoad"};
inline constexpr TextEntry TEXT_TAB_CONNECTION = {"Wifi", "Wifi", "Wifi"};

// The mode page's groups that have no table entry.
inline constexpr TextEntry TEXT_LANGUAGE_GROUP = {"Language", "Language", "Language"};
inline constexpr TextEntry TEXT_NOISE_GATE = {"噪声门", "噪聲門", "Noise Gate"};

// The local library's file dialog: its filters (display text, then the pattern) and, since
// Qt brings no translations here, its own labels.
inline constexpr TextEntry TEXT_FILTER_PRESETS = {"默认文件(*.mxb)", "默認文件(*.mxb)",
                                                  "The default file(*.mxb)"};
inline constexpr TextEntry TEXT_FILTER_ALL = {"所有文件 (*.*)", "所有文件 (*.*)",
                                              "All the files (*.*)"};
inline constexpr TextEntry TEXT_FILE_LOOK_IN = {"查找范围:", "查找範圍:", "Look in:"};
inline constexpr TextEntry TEXT_FILE_NAME = {"文件名:", "檔案名稱:", "File name:"};
inline constexpr TextEntry TEXT_FILE_TYPE = {"文件类型:", "檔案類型:", "Files of type:"};
inline constexpr TextEntry TEXT_FILE_OPEN = {"打开", "開啟", "Open"};

// The connection page.
inline constexpr TextEntry TEXT_LINK_USB = {"USB", "USB", "USB"};
inline constexpr TextEntry TEXT_LINK_WIFI = {"WiFi", "WiFi", "WiFi"};
inline constexpr TextEntry TEXT_MODE_HOTSPOT = {"热点", "熱點", "Hot"};
inline constexpr TextEntry TEXT_MODE_ROUTER = {"路由", "路由", "Route"};
inline constexpr TextEntry TEXT_CURRENT_IP = {"当前IP:", "當前IP:", "IP:"};
inline constexpr TextEntry TEXT_HOTSPOT_SSID = {"热点SSID:", "熱點SSID:", "HotSSID:"};
inline constexpr TextEntry TEXT_HOTSPOT_PASSWORD = {"热点密码:", "热点密码:", "HotPW:"};
inline constexpr TextEntry TEXT_ROUTER_SSID = {"路由SSID:", "路由SSID:", "RouteSSID:"};
inline constexpr TextEntry TEXT_ROUTER_PASSWORD = {"路由密码:", "路由密码:", "RoutePW:"};
inline constexpr TextEntry TEXT_GET_DATA = {"读取\n\t数据", "讀取\n\t數據", "Get\n\tData"};
inline constexpr TextEntry TEXT_SET_HOTSPOT = {"设置\n\t热点", "设置\n\t熱點", "Set\n\tHot"};
inline constexpr TextEntry TEXT_SET_ROUTER = {"设置\n\t路由", "设置\n\t路由", "Set\n\tRoute"};
inline constexpr TextEntry TEXT_ROUTER_QUESTION = {
    "复位后才能会连接路由,\r\n请检查路由SSID和密码是否正确.",
    "復位后才能会連接路由,\r\n請檢查路由SSID和密碼是否正確.",
    "Reset to connect the routing,\r\n Please check routing SSID and password are correct."};
inline constexpr TextEntry TEXT_LINK_STORED = {"修改成功,重启软件才能生效!",
                                               "修改成功,重啟軟件才能生效!",
                                               "Modify success, restart the software to work!"};

// The progress window's percentage line until the first percentage arrives, in every
// language.
inline constexpr SingleLanguageText TEXT_PROGRESS_WELCOME = {"欢迎使用!",
                                                             Language::SimplifiedChinese};

}  // namespace tq370
