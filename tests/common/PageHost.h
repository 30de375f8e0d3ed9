#pragma once
// A navigation page as the main window shows it: alone in a host of the window's page area, with
// no margins, so sizes and clipping match what the user sees.

#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <utility>

template <typename Page, typename... Args>
std::unique_ptr<QWidget> hostPage(Page** page, Args&&... args) {
    auto host = std::make_unique<QWidget>();
    host->resize(316, 573);
    auto* layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    *page = new Page(host.get(), std::forward<Args>(args)...);
    layout->addWidget(*page);
    return host;
}
