#pragma once
// What every web backend shares: the transfer that the request handle and
// the backend both hold, and the checks made on what comes back.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/web.h"

namespace plat::detail {

// One transfer, shared by the request handle and the worker. The worker
// fills body, error and picture, then hands the transfer over under its
// lock; the main thread reads them only after that, and sets `done`.
struct Transfer {
  std::string url;
  bool picture = false;
  WebLimits limits;
  std::filesystem::path localFolder;  // where a file address may lead; empty, nowhere

  bool refused = false;  // the address may not be fetched, or its picture is beyond the limits
  std::string body;
  std::string error;
  Picture pic;

  std::atomic<bool> cancelled{false};
  bool done = false;  // main thread only
};

const std::string& emptyText();
std::shared_ptr<Transfer> newTransfer(const std::string& url, bool picture, const std::filesystem::path& localFolder,
                                      const WebLimits& limits);
// Decodes the body into the picture within the limits, or fails the transfer.
void decodePicture(Transfer& t);
void refuse(Transfer& t, const std::string& why);
// A file address, read only below the transfer's folder.
void readLocal(Transfer& t);
std::string encodeBytes(const std::string& text, bool keepSlash);

}  // namespace plat::detail
