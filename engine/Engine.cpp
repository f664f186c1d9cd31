/*
 * Window operations of the engine: page changes set PagCorrente and call LoadFile, PrintRange sets
 * ModoStampa for a StampaDoc run, and Target draws on the printer or the preview surface according
 * to ModoStampa.
 */
#include "engine/Engine.h"

#include "engine/PageIndex.h"

namespace engine {

Engine::Engine(PreviewWindow& window, PrinterDevice& printer) : window_(window), printer_(printer) {}

Engine::~Engine() = default;

std::string Engine::PrintCommandFile() const { return window_.cmdfile(); }

void Engine::GoToPage(std::int16_t page) {
  PagCorrente = page;
  LoadFile();
}

void Engine::RefreshPage() {
  const std::int16_t page = PagCorrente;
  LoadFile();
  // The second LoadFile fills the buffer for the page 1 that the first one chose.
  if (PagCorrente != page) LoadFile();
}

void Engine::SetPrintRange(std::int16_t from, std::int16_t to) {
  PagDa = from;
  PagA = to;
}

bool Engine::PrintRange() {
  ModoStampa = true;
  const bool ok = StampaDoc(ModoStampa);
  // Resetting here sends later drawing back to the preview.
  ModoStampa = false;
  return ok;
}

DrawTarget* Engine::Target() const {
  if (ModoStampa) return &printer_;
  return oggetto_;
}

}  // namespace engine
