// Telling the player that a download has ended, naming the file: a desktop
// notification where the session runs a notification service (through
// GIO's GNotification, which picks the desktop's own service), else a small
// dialog over the window the download came from.
#pragma once

#include <string>

typedef struct _GtkWindow GtkWindow;

namespace web {

enum class DownloadEnd { Finished, Failed };

// The notice's two lines for `file` (its name, UTF-8) saved in `folder`, or
// not saved for `reason` (the engine's words).
struct DownloadNoticeText {
    std::string title;
    std::string body;
};
[[nodiscard]] DownloadNoticeText DownloadNotice(DownloadEnd end, const std::string& file, const std::string& folder,
                                                const std::string& reason);

// Shows the notice; `parent` (may be null) is the window the dialog goes
// over when there is no notification service.
void TellDownloadEnded(GtkWindow* parent, const DownloadNoticeText& notice);

}  // namespace web
