/*
 * Prints a wxPrintout to a PDF file through the GTK print operation's export action, with no
 * dialog. The begin-print callback builds a wxPrinterDC over GTK's print context and prepares the
 * printout as wxWidgets' own printing would, the draw-page callback prints each page, and
 * PrintToPdfAtDpi then ends the document and releases the GTK objects. Both callbacks share the
 * PrintJob on PrintToPdfAtDpi's stack.
 */
#include "scores/tests/PrintToPdf.h"

#include <gtk/gtk.h>

#include <memory>

#include <wx/dcprint.h>
#include <wx/gtk/print.h>
#include <wx/print.h>

namespace qel {
namespace test {

namespace {

// What the toolkit's callbacks share: the printout, the resolution asked
// for and the printer device context made on the toolkit's print context.
struct PrintJob {
  wxPrintout* printout = nullptr;
  int dpi = 0;
  wxPrintData data;
  std::unique_ptr<wxPrinterDC> dc;
  int from = 1, to = 1;
  bool ok = true;
};

// As the printer does when the toolkit starts printing: the device context,
// the resolutions and the page size handed to the printout.
void BeginPrint(GtkPrintOperation* operation, GtkPrintContext* context, gpointer data) {
  PrintJob& job = *static_cast<PrintJob*>(data);
  job.data.SetQuality(static_cast<wxPrintQuality>(job.dpi));
  // The GTK context must be in the native data before the device context is made from that data.
  static_cast<wxGtkPrintNativeData*>(job.data.GetNativeData())->SetPrintContext(context);
  job.dc = std::make_unique<wxPrinterDC>(job.data);
  wxPrintout& p = *job.printout;
  p.SetPPIScreen(wxGetDisplayPPI());
  p.SetPPIPrinter(job.dc->GetResolution(), job.dc->GetResolution());
  p.SetDC(job.dc.get());
  int w = 0, h = 0;
  job.dc->GetSize(&w, &h);
  p.SetPageSizePixels(w, h);
  p.SetPaperRectPixels(wxRect(0, 0, w, h));
  int mw = 0, mh = 0;
  job.dc->GetSizeMM(&mw, &mh);
  p.SetPageSizeMM(mw, mh);
  p.OnPreparePrinting();
  int minPage = 1, maxPage = 1;
  p.GetPageInfo(&minPage, &maxPage, &job.from, &job.to);
  p.OnBeginPrinting();
  job.ok = p.OnBeginDocument(job.from, job.to);
  // The page count becomes the printout's from..to range: from 2 to 5 gives 4 pages.
  gtk_print_operation_set_n_pages(operation, job.to - job.from + 1);
}

void DrawPage(GtkPrintOperation*, GtkPrintContext*, gint page, gpointer data) {
  PrintJob& job = *static_cast<PrintJob*>(data);
  // Once a page fails, the pages after it are skipped.
  if (!job.ok) return;
  job.dc->StartPage();
  // GTK numbers pages from 0, so page 0 prints the printout's page job.from.
  job.ok = job.printout->OnPrintPage(job.from + page);
  job.dc->EndPage();
}

}  // namespace

bool PrintToPdfAtDpi(wxPrintout& printout, const std::string& pdf, int dpi) {
  PrintJob job;
  job.printout = &printout;
  job.dpi = dpi;
  GtkPrintOperation* operation = gtk_print_operation_new();
  GtkPageSetup* setup = gtk_page_setup_new();
  GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
  gtk_page_setup_set_paper_size_and_default_margins(setup, a4);
  gtk_print_operation_set_default_page_setup(operation, setup);
  gtk_print_operation_set_export_filename(operation, pdf.c_str());
  // A count of one until begin-print sets the printout's own.
  gtk_print_operation_set_n_pages(operation, 1);
  g_signal_connect(operation, "begin-print", G_CALLBACK(BeginPrint), &job);
  g_signal_connect(operation, "draw-page", G_CALLBACK(DrawPage), &job);
  GError* error = nullptr;
  const GtkPrintOperationResult result =
      gtk_print_operation_run(operation, GTK_PRINT_OPERATION_ACTION_EXPORT, nullptr, &error);
  if (error) g_error_free(error);
  // The document is ended only when begin-print ran and made the device context; the printout then
  // drops the context before the job goes out of scope.
  if (job.dc) {
    printout.OnEndDocument();
    printout.OnEndPrinting();
    printout.SetDC(nullptr);
  }
  g_object_unref(operation);
  gtk_paper_size_free(a4);
  g_object_unref(setup);
  // Success needs GTK's apply result, every page printed and the device context made.
  return result == GTK_PRINT_OPERATION_RESULT_APPLY && job.ok && job.dc != nullptr;
}

}  // namespace test
}  // namespace qel
