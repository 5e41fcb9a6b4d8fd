#pragma once

#include "comm/PortRegistry.h"
#include "retrieval/DownloadErrorLog.h"

#include "DocumentFixture.h"
#include "FakeController.h"

#include <map>

namespace velquist::test {

// A document on COM1 (Terminal protocol) with a fake controller behind it that keeps values
// by "<dir> <code>" and answers GP with the current revision's signature.
class TransferFixture : public DocumentFixture {
public:
    TransferFixture()
        : controller(std::make_shared<FakeController>()), ports(ui, ProfileFile(dir / "VQ3X.INI"), [this](int) {
              return std::make_unique<FakeControllerStream>(controller);
          })
    {
        controller->answer = [this](int address, const std::string& text) { return Answer(address, text); };
        doc = NewDocument();
        doc->SetPort(1);
        doc->SetProtocol(CTarn3Doc::Terminal);
        doc->SetTitle("SITE.T3X");
    }

    // The default behaviour of the fake controller; tests replace `controller->answer` to vary it.
    std::optional<std::string> Answer(int address, const std::string& text)
    {
        if (text == "GP")
            return "GP 34B21A75";
        if (text == "LO")
            return "LO";
        const std::string key = text.size() >= 9 ? text.substr(3, 6) : std::string();
        if (text.rfind("PV ", 0) == 0) {
            auto it = values.find(std::to_string(address) + " " + key);
            if (it == values.end())
                it = values.find(key);
            return it == values.end() ? "NO14" : text + " " + it->second;
        }
        if (text.rfind("XV ", 0) == 0)
            return text + " " + (levels.count(key) ? levels[key] : "1");
        if (text.rfind("PC ", 0) == 0 || text.rfind("XC ", 0) == 0)
            return locked ? std::optional<std::string>("NO24") : text;
        return "NO00";
    }

    std::shared_ptr<FakeController> controller;
    PortRegistry ports;
    DownloadErrorLog log;
    std::unique_ptr<CTarn3Doc> doc;
    // "SY 111" -> value for every address, or "2 M1 201" -> value at address 2 only.
    std::map<std::string, std::string> values = {{"SY 111", "0"}};
    std::map<std::string, std::string> levels;
    bool locked = false;
};

} // namespace velquist::test
