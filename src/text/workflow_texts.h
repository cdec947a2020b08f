#pragma once

#include "text/text_entry.h"

// Texts of the tuning workflow: undo and redo, the A/B compare, offline files and the
// comparison with a preset file. The formats take the values named in their comments.
namespace tq370 {

// The title row's menu; the key that reaches each entry follows it.
inline constexpr TextEntry TEXT_MENU_UNDO = {"撤销", "復原", "Undo"};
inline constexpr TextEntry TEXT_MENU_REDO = {"重做", "重做", "Redo"};
// Under undo and redo: what clears them.
inline constexpr TextEntry TEXT_MENU_HISTORY_NOTE = {
    "处理器送来的改变、调用模式和上传会清除撤销记录",
    "處理器送來的改變、調用模式和上傳會清除復原記錄",
    "Changes from the processor, a mode recall and an upload clear the undo history"};
// The slot not active: "A" or "B".
inline constexpr TextEntry TEXT_MENU_STORE_AS = {"将当前设置存为 %s", "將目前設定存為 %s",
                                                 "Store as %s"};
// The slot switched to.
inline constexpr TextEntry TEXT_MENU_SWITCH_TO = {"切换到 %s", "切換到 %s", "Switch to %s"};
inline constexpr TextEntry TEXT_MENU_COMPARE = {"与文件比较...", "與檔案比較...",
                                                "Compare with file..."};
inline constexpr TextEntry TEXT_MENU_SAVE = {"保存", "儲存", "Save"};
inline constexpr TextEntry TEXT_MENU_SAVE_AS = {"另存为...", "另存為...", "Save as..."};

// The A/B switch before anything was stored; the key of "store as".
inline constexpr TextEntry TEXT_AB_NOTHING_STORED = {
    "还没有可比较的设置：先用 %s 把当前设置存为 B。",
    "還沒有可比較的設定：先用 %s 把目前設定存為 B。",
    "There is nothing to compare with yet: store the current settings as B first (%s)."};

// Offline files. The file's name.
inline constexpr TextEntry TEXT_OFFLINE_UNSAVED = {"%s 的修改尚未保存。不保存就关闭吗？",
                                                   "%s 的修改尚未儲存。不儲存就關閉嗎？",
                                                   "The changes to %s are not saved. Close "
                                                   "without saving?"};
// The file's path, then the reason.
inline constexpr TextEntry TEXT_OFFLINE_SAVE_FAILED = {"无法保存 %s：%s", "無法儲存 %s：%s",
                                                       "Cannot save %s: %s"};
// The file's path, then the reason.
inline constexpr TextEntry TEXT_FILE_UNREADABLE = {"无法打开 %s：%s", "無法開啟 %s：%s",
                                                   "Cannot open %s: %s"};
// The file's path, its model, the model this program tunes.
inline constexpr TextEntry TEXT_FILE_WRONG_MODEL = {
    "%s 属于型号 %d 的处理器，本程序调校型号 %d。", "%s 屬於型號 %d 的處理器，本程式調校型號 %d。",
    "%s is a preset of processor model %d; this program tunes model %d."};

// The comparison with a preset file. The file's name.
inline constexpr TextEntry TEXT_COMPARE_CAPTION = {"与 %s 比较", "與 %s 比較", "Compare with %s"};
// The number of settings.
inline constexpr TextEntry TEXT_COMPARE_COUNT = {
    "有 %d 项设置与文件不同：", "有 %d 項設定與檔案不同：", "%d settings differ from the file:"};
inline constexpr TextEntry TEXT_COMPARE_EQUAL = {"处理器的设置与文件相同。",
                                                 "處理器的設定與檔案相同。",
                                                 "The processor's settings equal the file's."};
inline constexpr TextEntry TEXT_COMPARE_NOW = {"现在", "現在", "Now"};
inline constexpr TextEntry TEXT_COMPARE_FILE = {"文件", "檔案", "File"};
inline constexpr TextEntry TEXT_COMPARE_ALL_CHANNELS = {"所有通道", "所有通道", "All channels"};
// Beside a setting that an upload leaves as it is.
inline constexpr TextEntry TEXT_COMPARE_NOT_UPLOADED = {"（上传不改变此项）", "（上傳不改變此項）",
                                                        "(an upload leaves this as it is)"};
inline constexpr TextEntry TEXT_COMPARE_UPLOAD = {"上传此文件", "上傳此檔案", "Upload this file"};
inline constexpr TextEntry TEXT_COMPARE_KEEP = {"保留", "保留", "Keep"};

// The speaker-safety check. Each starts with the channel and its speaker position
// ("CH1 FrontLeftTweeter"); then the corner and the safe corner in Hz, or the peak in dB
// and its frequency, or the other channel's number.
inline constexpr TextEntry TEXT_CHECK_HIGH_PASS_OFF = {"%s：高通未开启", "%s：高通未開啟",
                                                       "%s: high-pass off"};
inline constexpr TextEntry TEXT_CHECK_HIGH_PASS_LOW = {
    "%s：高通在 %g Hz，低于安全的 %g Hz", "%s：高通在 %g Hz，低於安全的 %g Hz",
    "%s: high-pass at %g Hz, below the safe %g Hz"};
inline constexpr TextEntry TEXT_CHECK_LOW_PASS_OFF = {"%s：低通未开启", "%s：低通未開啟",
                                                      "%s: low-pass off"};
inline constexpr TextEntry TEXT_CHECK_PEAK = {"%s：响应峰值 %+.1f dB，位于 %.0f Hz",
                                              "%s：響應峰值 %+.1f dB，位於 %.0f Hz",
                                              "%s: response peaks at %+.1f dB at %.0f Hz"};
inline constexpr TextEntry TEXT_CHECK_SHARED_POSITION = {"%s：与 CH%d 的扬声器位置相同",
                                                         "%s：與 CH%d 的揚聲器位置相同",
                                                         "%s: the same speaker position as CH%d"};

// The curve export of the response scope.
inline constexpr TextEntry TEXT_EXPORT_CURVE = {"导出曲线...", "匯出曲線...", "Export curve..."};
// The file's path, then the reason.
inline constexpr TextEntry TEXT_EXPORT_FAILED = {"无法写入 %s：%s", "無法寫入 %s：%s",
                                                 "Cannot write %s: %s"};

}  // namespace tq370
