// The handler factory: one row per catalogue index, in catalogue order.
//
// To plug a handler in, add its #include below and replace the nullptr of its
// row with Make<YourHandler> (or a one-line lambda when the handler needs a
// setting after construction, as FASTA (Strict) does). A row left at nullptr
// behaves as a format without a handler: CSeqio::Open answers 0.
#include "conversion/FormatHandler.h"
#include "conversion/Seqio.h"
#include "conversion/formats/DnaStarFastaHandler.h"
#include "conversion/formats/DnaStarHandler.h"
#include "conversion/formats/EmblHandler.h"
#include "conversion/formats/FastaHandler.h"
#include "conversion/formats/GenBankHandler.h"
#include "conversion/formats/IbiHandler.h"
#include "conversion/formats/PirHandler.h"
#include "conversion/formats/SequinHandler.h"
#include "conversion/formats/ClustalHandler.h"
#include "conversion/formats/MsfHandler.h"
#include "conversion/formats/NexusHandler.h"
#include "conversion/formats/PhylipHandler.h"
#include "conversion/formats/TreeConHandler.h"
#include "conversion/traces/AbiHandler.h"
#include "conversion/traces/ScfHandler.h"
#include "conversion/formats/DcseHandler.h"
#include "conversion/formats/DnasisHandler.h"
#include "conversion/formats/GdeHandler.h"
#include "conversion/formats/MacawHandler.h"
#include "conversion/formats/StriderHandler.h"
#include "conversion/formats/StriderBinaryHandler.h"

namespace
{
typedef FormatHandler* (*HandlerFactory)(HVStdioFile* pFile, const char* lpszFileName);

template <class THandler>
FormatHandler* Make(HVStdioFile* pFile, const char* lpszFileName)
{
    return new THandler(pFile, lpszFileName);
}

const HandlerFactory s_factories[SEQIO_FORMAT_COUNT] = {
    Make<AbiHandler>, // 0 ABI: AbiHandler
    nullptr, // 1 ASN: none
    Make<ClustalHandler>, // 2 Clustal
    Make<FastaHandler>, // 3 FASTA: FastaHandler, strict off
    Make<SequinHandler>, // 4 FASTA (Sequin): SequinHandler
    Make<DcseHandler>, // 5 DCSE
    Make<DnasisHandler>, // 6 DNASIS
    Make<DnaStarHandler>, // 7 DNAStar: DnaStarHandler
    Make<EmblHandler>, // 8 EMBL: EmblHandler
    Make<GenBankHandler>, // 9 GenBank: GenBankHandler
    nullptr, // 10 GCG: none
    nullptr, // 11 GCG9: none
    Make<GdeHandler>, // 12 GDE
    Make<IbiHandler>, // 13 IBI/Pustell: IbiHandler
    nullptr, // 14 IntelliGenetics: none
    Make<MacawHandler>, // 15 Macaw
    Make<MsfHandler>, // 16 MSF
    Make<NexusHandler>, // 17 Nexus/PAUP
    Make<PhylipHandler>, // 18 PHYLIP Interleaved
    nullptr, // 19 PHYLIP Sequential: none
    Make<PirHandler>, // 20 PIR/NBRF: PirHandler
    Make<ScfHandler>, // 21 SCF: ScfHandler
    Make<StriderHandler>, // 22 Strider
    Make<EmblHandler>, // 23 Swiss-Prot: EmblHandler
    Make<TreeConHandler>, // 24 TreeCon
    Make<StriderBinaryHandler>, // 25 Strider Binary
    Make<DnaStarFastaHandler>, // 26 DNAStar: DnaStarFastaHandler
    [](HVStdioFile* f, const char* n) -> FormatHandler* { auto* h = new FastaHandler(f, n); h->m_bStrict = 1; return h; }, // 27 FASTA (Strict): FastaHandler, strict on
};
} // namespace

FormatHandler* CreateFormatHandler(int nFormat, HVStdioFile* pFile, const char* lpszFileName)
{
    if (nFormat < 0 || nFormat >= SEQIO_FORMAT_COUNT || s_factories[nFormat] == nullptr)
        return nullptr;
    return s_factories[nFormat](pFile, lpszFileName);
}
