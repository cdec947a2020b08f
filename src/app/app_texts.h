#pragma once

#include "text/text_entry.h"

// Texts of the program's own windows that are not entries of the UI string table.
namespace tq370 {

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

}  // namespace tq370
