// The tables, views and generators of the fixed-asset module.
#include "Ncatalogo.h"

using namespace Nesquema;
using namespace Ncatalogo;
using namespace Ncatalogo::Tipos;

namespace {

// BEM is the one-column list CODIGOBEM. Every asset-dependent table below passes it both as its
// own column list and as PATBEM's, so the two sides of each PATBEM reference always name the same
// column.
const QStringList BEM{QStringLiteral("CODIGOBEM")};
// ITEM pairs CODIGOEMPRESA with CODIGOPATRIMONIOOBJCTB, because an item code is always named
// together with its company. It is PATRIMONIOOBJCTB's Pk list, and the item tables pass it on both
// sides of their Fk call; NbloqueioBem's item locks likewise take a company plus codes.
const QStringList ITEM{QStringLiteral("CODIGOEMPRESA"), QStringLiteral("CODIGOPATRIMONIOOBJCTB")};

// ---- Company asset settings -----------------------------------------------------
void ConfiguracaoEmpresa(TCatalogo &c)
{
    // CFGEMPRESAPAT has CODIGOEMPRESA as its whole Pk list, so it holds one row per company.
    // NbloqueioBem's BloquearNumeracaoBens locks this row and raises when the company has none, so
    // a company needs it before any run can hand out asset numbers.
    Tab(c, "CFGEMPRESAPAT")
        .C("CODIGOEMPRESA", si, NN)
        .C("DATAINICIALEXERC", dt, NN)
        .C("DATAFINALEXERC", dt, NN)
        .C("USANUMERACAOAUTO", ch(1), NN, txt("0"))
        .C("USACONTROLECHAPEIRA", ch(1), NN, txt("0"))
        .C("USACONTROLEGARANTIA", ch(1), NN, txt("0"))
        .C("USACONTROLEGRUPO", ch(1), NN, txt("0"))
        .C("DEPRECIACAORETROATIVA", vc(1), NUL, txt("0"))
        .C("UTILCENTROCUSTO", vc(1), NN, txt("0"))
        .C("INICIOUTILCENTROCUSTO", dt)
        .C("UTILIZARATEIOGERENCIAL", ch(1), NN, txt("0"))
        .C("UTILLOCALFISICO", vc(1), NN, txt("0"))
        .C("INICIOUTILLOCALFISICO", dt)
        .C("DATAINICIALLCTOUSU", dt)
        .C("DATAFINALLCTOUSU", dt)
        .C("TIPOCONTABILIZACAO", si)
        .C("TIPOCONTABILIZACAODACON", si, NN, 2)
        .C("CONTROLEENCARGO", ch(1), NN, txt("1"))
        .C("ALTERARBSCALCULOVLOPERACAO", vc(1), NN, txt("0"))
        .Pk({"CODIGOEMPRESA"});
}

// ---- Asset register ---------------------------------------------------------------
void RegistroBens(TCatalogo &c)
{
    // PATBEM is the row that NbloqueioBem::BloquearBens locks before derived rows are rewritten.
    // NUMEROBEM and ADICAO are plain columns, not generated, and sit after CODIGOEMPRESA in the
    // first Ix list. Runs that choose numbers of their own take BloquearNumeracaoBens before
    // reading the next free ones.
    Tab(c, "PATBEM")
        .C("CODIGOBEM", bi, NN)
        .C("CODIGOEMPRESA", si, NN)
        .C("NUMEROBEM", bi, NN)
        .C("ADICAO", si, NN)
        .C("DATAAQUISICAO", dt, NN)
        .C("TIPOPATRIMONIO", si, NUL, 1)
        .C("DATAINCORPORACAO", dt, NN)
        .C("QUANTIDADE", fl, NN)
        .C("VALOR", fl, NN)
        .C("CODIGOGRUPO", si)
        .C("CHAVELCTOFISENT", bi)
        .C("NUMEROCHAPEIRA", vc(15))
        .C("DATAGARANTIA", dt)
        .C("TIPOLANCAMENTOCONTABIL", si, NN, 1)
        .C("DESCRISAO", vc(300), NN)
        .C("SITUACAO", si, NUL, 0)
        .C("DATASITUACAO", dt)
        .C("BEMAGLUTINADO", ch(1), NN, txt("0"))
        .C("DATAFINALDEPRFISCAL", dt)
        .C("DATAFINALDEPRSOCIETARIA", dt)
        .Pk(BEM)
        .Ix({"CODIGOEMPRESA", "NUMEROBEM", "ADICAO"})
        .Ix({"CODIGOEMPRESA", "NUMEROCHAPEIRA"})
        .Ix({"CODIGOEMPRESA", "DATAINCORPORACAO"});
    // Only CODIGOBEM draws from a generator here; NUMEROBEM and ADICAO do not. Each Gerador call
    // names the generator, then the table and column it serves, and follows its table directly, as
    // the later ones do.
    Gerador(c, "GEN_CODIGOBEM", "PATBEM", "CODIGOBEM");

    // PATCFGBEM rows hang off an asset through BEM, and their own generated code CODIGOCFGBEM is
    // what PATCFGBEMUNIDADEPRODUZIDA and PATREAVALIACAO name. The Cascata mode is therefore passed
    // at each step of PATBEM, PATCFGBEM, those tables, and then PATREAVALIACAOALOCACAO. The Ix
    // list orders an asset's rows by TIPODEPRECIACAO, then DATAINICIAL.
    Tab(c, "PATCFGBEM")
        .C("CODIGOCFGBEM", bi, NN)
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOBEM", bi, NN)
        .C("TIPODEPRECIACAO", si, NN)
        .C("TIPOCONFIGURACAO", si, NN, 1)
        .C("DATAINICIAL", dt, NN)
        .C("DATAFINAL", dt)
        .C("VALORSOCIETARIO", fl)
        .C("VALORRESIDUAL", fl, NUL, 0)
        .C("PERCENTUALENCARGO", dec(18, 2))
        .C("VIDAUTIL", in)
        .C("UNIDADEMEDIDA", vc(10), NUL, txt("UN"))
        .C("PRODUCAOMENSALUNIDADES", dec(18, 2))
        .C("PRODUCAOTOTALUNIDADES", dec(18, 2))
        .C("ENCARGOACUMULADO", fl, NUL, 0)
        .C("CONTACTBENCARGO", bi)
        .Pk({"CODIGOCFGBEM"})
        .Ix({"CODIGOBEM", "TIPODEPRECIACAO", "DATAINICIAL"})
        .Fk(BEM, "PATBEM", BEM, Cascata);
    Gerador(c, "GEN_CODIGOCFGBEM", "PATCFGBEM", "CODIGOCFGBEM");

    // The Uq list on CODIGOCFGBEM and DATACFG allows one produced-units figure per configuration
    // and date. A second entry for the same day has to replace the first rather than add a row.
    Tab(c, "PATCFGBEMUNIDADEPRODUZIDA")
        .C("CODIGOCFGBEMUNIDADEPRODUZIDA", bi, NN)
        .C("CODIGOCFGBEM", bi, NN)
        .C("DATACFG", dt, NN)
        .C("UNIDADESPRODUZIDAS", dec(18, 2), NN)
        .Pk({"CODIGOCFGBEMUNIDADEPRODUZIDA"})
        .Uq({"CODIGOCFGBEM", "DATACFG"})
        .Fk({"CODIGOCFGBEM"}, "PATCFGBEM", {"CODIGOCFGBEM"}, Cascata);
    // This generator's name is not built from the table name the way the others are
    // (CFGUNIDADEPRODUZIDA, not CFGBEMUNIDADEPRODUZIDA). Code that calls it by name must use
    // exactly this spelling.
    Gerador(c, "GEN_CODIGOCFGUNIDADEPRODUZIDA", "PATCFGBEMUNIDADEPRODUZIDA", "CODIGOCFGBEMUNIDADEPRODUZIDA");

    // Each row carries CODIGOEMPRESA beside CODIGOBEM. This lets the company-led Ix lists,
    // including the two wide ones commented below, serve company reads without touching PATBEM.
    // Rows span DATAINICIAL to DATAFINAL, and both must be present.
    Tab(c, "PATENCCONTACONTABIL")
        .C("CODIGOENCCONTACONTABIL", bi, NN)
        .C("CODIGOBEM", bi, NN)
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOESTAB", si, NN)
        .C("CONTACTB", bi, NN)
        .C("CODIGOCENTROCUSTO", bi)
        .C("CODIGOLOCALFISICO", bi)
        .C("DATAINICIAL", dt, NN)
        .C("DATAFINAL", dt, NN)
        .C("VALOR", fl, NN, 0)
        .C("TIPOENCARGO", si, NN)
        .C("TIPODEPRECIACAO", si, NN)
        .C("TIPOCONFIGURACAO", si, NN, 1)
        .Pk({"CODIGOENCCONTACONTABIL"})
        .Ix({"CODIGOBEM", "DATAINICIAL"})
        .Ix({"CODIGOEMPRESA", "CODIGOESTAB", "DATAINICIAL"})
        .Ix({"CODIGOEMPRESA", "CONTACTB"})
        // An asset's charge sums by book and kind, read from the index alone.
        .Ix({"CODIGOBEM", "TIPODEPRECIACAO", "TIPOCONFIGURACAO", "TIPOENCARGO", "DATAFINAL", "VALOR"})
        // A company's charges of one book by their last day, read from the index
        // alone: the general lists' sums by date, the movement report's sums and the
        // allocations they were charged to.
        .Ix({"CODIGOEMPRESA", "TIPOCONFIGURACAO", "DATAFINAL", "TIPODEPRECIACAO", "TIPOENCARGO", "CODIGOBEM",
             "DATAINICIAL", "VALOR", "CODIGOESTAB", "CONTACTB"})
        .Fk(BEM, "PATBEM", BEM, Cascata);
    // GEN_CODIGOENCCONTACONTABIL is the code source for these rows. When a regeneration deletes
    // and rewrites an asset's rows, they come back with new codes.
    Gerador(c, "GEN_CODIGOENCCONTACONTABIL", "PATENCCONTACONTABIL", "CODIGOENCCONTACONTABIL");

    // Two columns here name PATBEM: CODIGOBEM and CODIGOBEMAGLUTINADO. Each has its own Ix list
    // and its own Fk call with Cascata, so a merge can be read from either asset.
    // PATAGLUTINACAOORIGEM, below, keeps the values the merge overwrote.
    Tab(c, "PATAGLUTINACAO")
        .C("CODIGOAGLUTINACAO", bi, NN)
        .C("CODIGOBEM", bi, NN)
        .C("CODIGOBEMAGLUTINADO", bi, NN)
        .C("DATAAGLUTINACAO", dt, NN)
        .Pk({"CODIGOAGLUTINACAO"})
        .Ix(BEM)
        .Ix({"CODIGOBEMAGLUTINADO"})
        .Ix({"DATAAGLUTINACAO"})
        .Fk(BEM, "PATBEM", BEM, Cascata)
        .Fk({"CODIGOBEMAGLUTINADO"}, "PATBEM", BEM, Cascata);
    // Rows of PATAGLUTINACAOORIGEM carry no generated code. Their Pk list is the merged asset, the
    // source asset and SEQ.
    Gerador(c, "GEN_CODIGOAGLUTINACAO", "PATAGLUTINACAO", "CODIGOAGLUTINACAO");

    // What a merge overwrote on each source, for its cancellation to give back:
    // SEQ 0 holds the asset's SITUACAO and DATASITUACAO, SEQ n the DATAFINAL of
    // its credit rule n (rules are numbered from 1).
    Tab(c, "PATAGLUTINACAOORIGEM")
        .C("CODIGOBEMAGLUTINADO", bi, NN)
        .C("CODIGOBEM", bi, NN)
        .C("SEQ", in, NN)
        .C("SITUACAO", si)
        .C("DATASITUACAO", dt)
        .C("DATAFINAL", dt)
        .Pk({"CODIGOBEMAGLUTINADO", "CODIGOBEM", "SEQ"})
        .Ix(BEM)
        .Fk({"CODIGOBEMAGLUTINADO"}, "PATBEM", BEM, Cascata)
        .Fk(BEM, "PATBEM", BEM, Cascata);

    // PATREAVALIACAO records each revaluation of one PATCFGBEM row: its DATA, its VALORANTIGO and
    // VALORNOVO, and VALORRESIDUALENCARGO. Its generated-looking code CODIGOREAVALIACAO is what
    // PATREAVALIACAOALOCACAO's rows name, one per allocation they saved.
    Tab(c, "PATREAVALIACAO")
        .C("CODIGOREAVALIACAO", bi, NN)
        .C("CODIGOCFGBEM", bi, NN)
        .C("DATA", dt, NN)
        .C("VALORANTIGO", fl, NN)
        .C("VALORNOVO", fl, NN)
        .C("VALORRESIDUALENCARGO", fl, NN)
        .Pk({"CODIGOREAVALIACAO"})
        .Ix({"CODIGOCFGBEM", "DATA"})
        .Fk({"CODIGOCFGBEM"}, "PATCFGBEM", {"CODIGOCFGBEM"}, Cascata);

    // The corporate value each allocation held before a residual value change,
    // given back by its cancellation.
    Tab(c, "PATREAVALIACAOALOCACAO")
        .C("CODIGOREAVALIACAO", bi, NN)
        .C("CODIGOBEMCONTACONTABIL", bi, NN)
        .C("VALORSOCIETARIO", fl)
        .Pk({"CODIGOREAVALIACAO", "CODIGOBEMCONTACONTABIL"})
        .Fk({"CODIGOREAVALIACAO"}, "PATREAVALIACAO", {"CODIGOREAVALIACAO"}, Cascata);

    // The allocations of an asset live here. CODIGOBEMCONTACONTABIL is what Movimentos' write-off
    // and transfer tables pass as their alocacao list, which is why this table is declared in
    // RegistroBens, before Movimentos runs. DATAFINAL may stay empty, while DATAINICIAL,
    // QUANTIDADE and VALOR are passed NN.
    Tab(c, "PATBEMCONTACONTABIL")
        .C("CODIGOBEMCONTACONTABIL", bi, NN)
        .C("CODIGOORIGEM", bi)
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOBEM", bi, NN)
        .C("CODIGOESTAB", si, NN)
        .C("CONTACTB", bi, NN)
        .C("CODIGOCENTROCUSTO", bi)
        .C("CODIGOLOCALFISICO", bi)
        .C("DATAINICIAL", dt, NN)
        .C("DATAFINAL", dt)
        .C("QUANTIDADE", fl, NN)
        .C("VALOR", fl, NN)
        .C("VALORSOCIETARIO", fl)
        .Pk({"CODIGOBEMCONTACONTABIL"})
        .Ix({"CODIGOBEM", "DATAINICIAL"})
        .Ix({"CODIGOORIGEM"})
        .Ix({"CODIGOEMPRESA", "CONTACTB"})
        .Ix({"CODIGOEMPRESA", "CODIGOCENTROCUSTO"})
        .Ix({"CODIGOEMPRESA", "CODIGOLOCALFISICO"})
        .Ix({"CODIGOEMPRESA", "CODIGOESTAB", "DATAINICIAL"})
        .Fk(BEM, "PATBEM", BEM, Cascata);
    // GEN_CODIGOBEMCONTACONTABIL also feeds the codes that PATREAVALIACAOALOCACAO stores under
    // CODIGOBEMCONTACONTABIL.
    Gerador(c, "GEN_CODIGOBEMCONTACONTABIL", "PATBEMCONTACONTABIL", "CODIGOBEMCONTACONTABIL");

    // The Pk list pairs an asset with a fiscal document, so the same document can be tied to
    // several assets. The Ix list on CODIGODOCUMENTOFISCAL alone serves reads from the document
    // side. The PATBEMDOCUMENTOFISCALCOMP view, in Visoes, reads this table.
    Tab(c, "PATBEMDOCUMENTOFISCAL")
        .C("CODIGOBEM", bi, NN)
        .C("CODIGODOCUMENTOFISCAL", bi, NN)
        .C("TIPODOCUMENTO", in, NN, 0)
        .C("CODIGOCONTROLEOPERACAO", bi)
        .Pk({"CODIGOBEM", "CODIGODOCUMENTOFISCAL"})
        .Ix({"CODIGODOCUMENTOFISCAL"})
        .Fk(BEM, "PATBEM", BEM, Cascata);

    // Rows hold one VALOR per document and additional-value code. VALORADICIONAL, next, holds the
    // DESCRICAO of each such code.
    Tab(c, "DOCUMENTOVALORADICIONAL")
        .C("CODIGODOCUMENTOFISCAL", bi, NN)
        .C("CODIGOVALORADICIONAL", si, NN)
        .C("VALOR", dec(18, 2), NN)
        .Pk({"CODIGODOCUMENTOFISCAL", "CODIGOVALORADICIONAL"});

    Tab(c, "VALORADICIONAL")
        .C("CODIGOVALORADICIONAL", si, NN)
        .C("DESCRICAO", vc(100), NN)
        .Pk({"CODIGOVALORADICIONAL"});

    // The CODIGOBEM and SEQ pair numbers an asset's rules. PATCREDITODACON's Pk list begins with
    // the same pair, and PATAGLUTINACAOORIGEM's SEQ n refers to rule n.
    Tab(c, "PATCFGDACON")
        .C("CODIGOBEM", bi, NN)
        .C("SEQ", in, NN)
        .C("TIPODACONCREDITO", si, NN, 1)
        .C("DATAINICIAL", dt)
        .C("DATAFINAL", dt)
        .C("VALOROPERACAO", fl)
        .C("BASECALCULO", fl)
        .C("TIPOAPURACAO", si)
        .C("IDENTIFICACAOBEM", si, NUL, 1)
        .C("ORIGEMBEM", si, NUL, 0)
        .C("UTILIZACAOBEM", si, NUL, 1)
        .C("CDSITUATRIBUTPIS", in)
        .C("CDSITUATRIBUTCOFINS", in)
        .C("DATAFINALAPROVEITAMENTO", dt)
        .Pk({"CODIGOBEM", "SEQ"})
        .Fk(BEM, "PATBEM", BEM, Cascata);

    // Each rule's rows are spread by CODIGOESTAB and PARCELA. The Ix list on CODIGOESTAB and
    // PERIODO serves per-establishment reads of a month. VALOROPERACAO is passed dec(14, 2), while
    // the other amounts use dec(18, 2).
    Tab(c, "PATCREDITODACON")
        .C("CODIGOBEM", bi, NN)
        .C("SEQ", in, NN)
        .C("CODIGOESTAB", si, NN)
        .C("PARCELA", si, NN)
        .C("PERIODO", dt, NN)
        .C("VALOROPERACAO", dec(14, 2), NN)
        .C("QUOTAMENSAL", dec(18, 2), NN)
        .C("VALORPIS", dec(18, 2), NN)
        .C("VALORCOFINS", dec(18, 2), NN)
        .C("CDSITUATRIBUTPIS", si, NN)
        .C("CDSITUATRIBUTCOFINS", si, NN)
        .Pk({"CODIGOBEM", "SEQ", "CODIGOESTAB", "PARCELA"})
        .Ix({"CODIGOESTAB", "PERIODO"})
        .Fk(BEM, "PATBEM", BEM, Cascata);

    // The company's PIS and COFINS rates from a date on (none: 1.65 and 7.6).
    Tab(c, "PATALIQUOTADACON")
        .C("CODIGOEMPRESA", si, NN)
        .C("DATAINICIAL", dt, NN)
        .C("ALIQUOTAPIS", dec(7, 4), NN)
        .C("ALIQUOTACOFINS", dec(7, 4), NN)
        .Pk({"CODIGOEMPRESA", "DATAINICIAL"});

    // CODIGODETALHE has the same name as PATGRUPODETALHE's generated code, declared later in
    // LocaisEGrupos. VALOR holds up to vc(500), the same size as that table's VALORES.
    Tab(c, "PATBEMGRUPODETALHE")
        .C("CODIGOBEM", bi, NN)
        .C("CODIGODETALHE", si, NN)
        .C("VALOR", vc(500))
        .Pk({"CODIGOBEM", "CODIGODETALHE"})
        .Fk(BEM, "PATBEM", BEM, Cascata);
}

// ---- Asset movements and postings ---------------------------------------------
void Movimentos(TCatalogo &c)
{
    // alocacao is the one-column list CODIGOBEMCONTACONTABIL. It is used on both sides of the
    // write-off and transfer tables' Fk calls to PATBEMCONTACONTABIL, with Cascata.
    const QStringList alocacao{QStringLiteral("CODIGOBEMCONTACONTABIL")};

    // The operation control rows carry only a code and a DATAOPERACAO. The Ix list on the date
    // serves date reads. PATBEMDOCUMENTOFISCAL stores a column of the same name,
    // CODIGOCONTROLEOPERACAO.
    Tab(c, "PATCONTROLEOPERACAO")
        .C("CODIGOCONTROLEOPERACAO", bi, NN)
        .C("DATAOPERACAO", dt, NN)
        .Pk({"CODIGOCONTROLEOPERACAO"})
        .Ix({"DATAOPERACAO"});
    Gerador(c, "GEN_CODIGOCONTROLEOPERACAO", "PATCONTROLEOPERACAO", "CODIGOCONTROLEOPERACAO");

    // Each write-off row takes a QUANTIDADE and VALOR from one allocation at DATABAIXA.
    // CODIGOCONTROLEBAIXA is passed NN and has an Ix list of its own, so all rows sharing one
    // control code can be read together.
    Tab(c, "PATBAIXABEMCONTACONTABIL")
        .C("CODIGOBAIXABEMCONTACONTABIL", bi, NN)
        .C("CODIGOBEMCONTACONTABIL", bi, NN)
        .C("DATABAIXA", dt, NN)
        .C("QUANTIDADE", fl, NN)
        .C("VALOR", fl, NN)
        .C("TIPOBAIXA", si, NN)
        .C("SUMARIABAIXA", vc(100), NN)
        .C("CODIGOCONTROLEBAIXA", bi, NN)
        .Pk({"CODIGOBAIXABEMCONTACONTABIL"})
        .Ix(alocacao)
        .Ix({"CODIGOCONTROLEBAIXA"})
        .Ix({"DATABAIXA"})
        .Fk(alocacao, "PATBEMCONTACONTABIL", alocacao, Cascata);
    Gerador(c, "GEN_CODIGOBAIXABEMCONTACONTABIL", "PATBAIXABEMCONTACONTABIL", "CODIGOBAIXABEMCONTACONTABIL");

    // Besides the allocation it moves, each transfer row stores its own CONTACTB,
    // CODIGOCENTROCUSTO and CODIGOLOCALFISICO. CODIGOCONTROLETRANSF is not passed NN, unlike
    // CODIGOCONTROLEBAIXA above. The Ix list on CODIGOEMPRESA and DATATRANSF serves company reads
    // by date.
    Tab(c, "PATTRANSFBEMCONTACONTABIL")
        .C("CODIGOTRANSFBEMCONTACONTABIL", bi, NN)
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOCONTROLETRANSF", bi)
        .C("CODIGOBEMCONTACONTABIL", bi, NN)
        .C("DATATRANSF", dt, NN)
        .C("QUANTIDADE", fl, NN)
        .C("VALOR", fl, NN)
        .C("CONTACTB", bi, NN)
        .C("CODIGOCENTROCUSTO", bi)
        .C("CODIGOLOCALFISICO", bi)
        .Pk({"CODIGOTRANSFBEMCONTACONTABIL"})
        .Ix(alocacao)
        .Ix({"CODIGOCONTROLETRANSF"})
        .Ix({"CODIGOEMPRESA", "DATATRANSF"})
        .Fk(alocacao, "PATBEMCONTACONTABIL", alocacao, Cascata);
    Gerador(c, "GEN_CODIGOTRANSFBEMCONTACONTABIL", "PATTRANSFBEMCONTACONTABIL", "CODIGOTRANSFBEMCONTACONTABIL");

    // No Gerador is declared for MOVIMOBOST_ID, so its values come from whoever inserts. Assets
    // are named here by the NRO_IMOB and ADICAO_IMOB pair, which is the shape of PATBEM's
    // NUMEROBEM and ADICAO, not by CODIGOBEM. No Fk call names PATBEM.
    Tab(c, "MOVTO_IMOB_OSTRANE")
        .C("MOVIMOBOST_ID", bi, NN)
        .C("TP_REQ", si, NN)
        .C("DT", dt, NN)
        .C("CD_UNID_DEST", in)
        .C("CD_TPCENTATIV_DEST", vc(20))
        .C("CD_AREA_DEST", vc(20))
        .C("DESCR", vc(300))
        .C("NRO_IMOB", bi, NN)
        .C("ADICAO_IMOB", si, NN)
        .C("NRO_CONTACTB", bi)
        .C("SIT", si)
        .Pk({"MOVIMOBOST_ID"})
        .Ix({"NRO_IMOB", "ADICAO_IMOB"});

    // PkNomeada passes the key name PKPATTABELACTB explicitly, as PATTABELACTBLCTO does below. The
    // other tables here use Pk without a name.
    Tab(c, "PATTABELACTB")
        .C("CODIGOEMPRESA", si, NN)
        .C("CONTACTB", bi, NN)
        .C("DESCRISAO", vc(50), NN)
        .PkNomeada("PKPATTABELACTB", {"CODIGOEMPRESA", "CONTACTB"});

    // SEQ numbers the entries of one company account. The Fk call to PATTABELACTB is the only one
    // in this file that passes CascataAlteracao.
    Tab(c, "PATTABELACTBLCTO")
        .C("CODIGOEMPRESA", si, NN)
        .C("CONTACTB", bi, NN)
        .C("SEQ", si, NN)
        .C("CODIGOESTAB", si)
        .C("TIPOLANCAMENTO", ch(2), NN, txt("LF"))
        .C("NATUREZA", si, NN, 1)
        .C("CONTACTBLCTO", bi, NN)
        .C("CODIGOHISTCTB", si, NN)
        .C("COMPLHISTCTB", vc(300), NN)
        .C("LOTE", si)
        .C("REGRAVALORLCTOCTB", vc(100), NN)
        .PkNomeada("PKPATTABELACTBLCTO", {"CODIGOEMPRESA", "CONTACTB", "SEQ"})
        .Ix({"CODIGOEMPRESA", "CONTACTBLCTO"})
        .Fk({"CODIGOEMPRESA", "CONTACTB"}, "PATTABELACTB", {"CODIGOEMPRESA", "CONTACTB"}, CascataAlteracao);

    // The Pk list starts with CODIGOEMPRESA and CHAVELCTOCTB, so the rows of one entry key come
    // first, followed by asset, account and SEQ. That same pair is what the Fk call passes toward
    // LCTOCTB, with Cascata. The Ix list on CODIGOEMPRESA and PERIODO serves reads by month.
    Tab(c, "PATTABELACTBLCTOCTB")
        .C("CODIGOEMPRESA", si, NN)
        .C("CONTACTB", bi, NN)
        .C("SEQ", si, NN)
        .C("CHAVELCTOCTB", bi, NN)
        .C("PERIODO", dt, NN)
        .C("CODIGOBEM", bi, NN)
        .C("VALOR", dec(15, 2), NN)
        .Pk({"CODIGOEMPRESA", "CHAVELCTOCTB", "CODIGOBEM", "CONTACTB", "SEQ"})
        .Ix({"CODIGOEMPRESA", "PERIODO"})
        .Fk({"CODIGOEMPRESA", "CHAVELCTOCTB"}, "LCTOCTB", {"CODIGOEMPRESA", "CHAVELCTOCTB"}, Cascata);

    // PATPERIODOCONTABILIZADO has one row per company, establishment and DATAINICIAL. It also
    // records the user and time in CODIGOUSUARIO and DATAHORAUSUARIO, both NN.
    Tab(c, "PATPERIODOCONTABILIZADO")
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOESTAB", si, NN)
        .C("DATAINICIAL", dt, NN)
        .C("DATAFINAL", dt, NN)
        .C("CODIGOUSUARIO", si, NN)
        .C("DATAHORAUSUARIO", ts, NN)
        .Pk({"CODIGOEMPRESA", "CODIGOESTAB", "DATAINICIAL"});

    // PATHISTORICOCONVERSAO is the only table here that stores both an item (CODIGOEMPRESA,
    // CODIGOESTAB, CODIGOPATRIMONIOOBJCTB) and an asset CODIGOBEM, dated by DATA. No Fk call is
    // passed for either side.
    Tab(c, "PATHISTORICOCONVERSAO")
        .C("CODIGOHISTORICOCONVERSAO", bi, NN)
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOESTAB", si, NN)
        .C("CODIGOPATRIMONIOOBJCTB", bi, NN)
        .C("DATA", dt, NN)
        .C("CODIGOBEM", bi, NN)
        .Pk({"CODIGOHISTORICOCONVERSAO"})
        .Ix({"CODIGOEMPRESA"});
    Gerador(c, "GEN_CODIGOHISTORICOCONVERSAO", "PATHISTORICOCONVERSAO", "CODIGOHISTORICOCONVERSAO");

    // Rows hold three account columns per company and CODIGOLOCALFISICO. All three are passed NN.
    Tab(c, "PATINFOCTBADICVANDRA")
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOLOCALFISICO", bi, NN)
        .C("CONTACTBENCFISCAL", bi, NN)
        .C("CONTACTBENCSOCIETARIO", bi, NN)
        .C("CONTACTBENCJUSTO", bi, NN)
        .Pk({"CODIGOEMPRESA", "CODIGOLOCALFISICO"});
}

// ---- Location and group charts -------------------------------------------------------
void LocaisEGrupos(TCatalogo &c)
{
    // CFGLOCALFISICO has the same shape as PATCFGGRUPO: CODIGOEMPRESA alone as its Pk list, plus
    // whatever Mascaras(NN) adds, giving one row per company.
    Tab(c, "CFGLOCALFISICO").C("CODIGOEMPRESA", si, NN).Mascaras(NN).Pk({"CODIGOEMPRESA"});
    // The CODIGOLOCALFISICO in the Pk list is paired with the company, and it is the column the
    // item and charge tables name by the same name. The Ix list on CLASSIFLOCALFISICO serves reads
    // by classification within a company.
    Tab(c, "LOCALFISICO")
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOLOCALFISICO", bi, NN)
        .C("TIPOLOCALFISICO", si, NN)
        .C("CLASSIFLOCALFISICO", vc(30), NN)
        .C("DESCRLOCALFISICO", vc(50), NN)
        .Pk({"CODIGOEMPRESA", "CODIGOLOCALFISICO"})
        .Ix({"CODIGOEMPRESA", "CLASSIFLOCALFISICO"});
    Tab(c, "PATCFGGRUPO").C("CODIGOEMPRESA", si, NN).Mascaras(NN).Pk({"CODIGOEMPRESA"});
    // Unlike LOCALFISICO, the Pk list here is CODIGOGRUPO alone. Group codes therefore come from
    // GEN_CODIGOGRUPO across all companies, and CODIGOEMPRESA serves only through the Ix list.
    // PATBEM.CODIGOGRUPO has the same name and is passed si, as it is here.
    Tab(c, "PATGRUPO")
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOGRUPO", si, NN)
        .C("TIPO", si, NN)
        .C("CLASSIFICACAO", vc(30), NN)
        .C("DESCRICAO", vc(50), NN)
        .Pk({"CODIGOGRUPO"})
        .Ix({"CODIGOEMPRESA", "CLASSIFICACAO"});
    // Only this generator and GEN_CODIGODETALHE pass the extra argument 32767. Their columns are
    // passed si, while the generated codes of RegistroBens and Movimentos are passed bi.
    Gerador(c, "GEN_CODIGOGRUPO", "PATGRUPO", "CODIGOGRUPO", 32767);

    // Each detail row belongs to one CODIGOGRUPO, read through its Ix list. The per-asset values
    // for a detail are stored in PATBEMGRUPODETALHE under CODIGODETALHE.
    Tab(c, "PATGRUPODETALHE")
        .C("CODIGODETALHE", si, NN)
        .C("CODIGOGRUPO", si, NN)
        .C("DESCRICAO", vc(50), NN)
        .C("TIPODETALHE", vc(30), NN)
        .C("VALORES", vc(500))
        .Pk({"CODIGODETALHE"})
        .Ix({"CODIGOGRUPO"});
    Gerador(c, "GEN_CODIGODETALHE", "PATGRUPODETALHE", "CODIGODETALHE", 32767);

    // The Pk list is the company plus CHAVELCTOCTB, so each entry key of a company maps to a
    // single CODIGOBEM. The BEM Ix list serves the reverse read, from asset to entry keys.
    Tab(c, "PATRELACBEMLCTOCTB")
        .C("CODIGOEMPRESA", si, NN)
        .C("CHAVELCTOCTB", bi, NN)
        .C("CODIGOBEM", bi, NN)
        .Pk({"CODIGOEMPRESA", "CHAVELCTOCTB"})
        .Ix(BEM);
}

// ---- Item model ------------------------------------------------------------------------
// The two dated allocations of an item share one layout; so do the two charge levels.
void AlocacaoItem(TCatalogo &c, const char *tabela, const char *dimensao, const char *origem)
{
    // The column named by `dimensao` comes third and the one named by `origem` comes last. The Pk
    // list is company, item, dimension and DATALCTOPAT, so an item has at most one row per
    // dimension value per date. The Fk call with Cascata points at PATRIMONIOOBJCTB through ITEM.
    Tab(c, tabela)
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOPATRIMONIOOBJCTB", bi, NN)
        .C(dimensao, bi, NN)
        .C("DATALCTOPAT", dt, NN)
        .C("CODIGOPESSOA", in)
        .C("NUMERONF", in)
        .C("QUANTIDADE", in, NN)
        .C("VALORPATRIMONIO", dec(18, 2), NN)
        .C("CODIGOUSUARIO", si, NN)
        .C("DATAHORAUSUARIO", ts, NN)
        .C(origem, bi)
        .Pk({"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", dimensao, "DATALCTOPAT"})
        .Ix({"CODIGOEMPRESA", dimensao, "DATALCTOPAT"})
        .Fk(ITEM, "PATRIMONIOOBJCTB", ITEM, Cascata);
}

// This builds the table named by `tabela`, with `dimensao` as its third column. Rows span
// DATAINICIAL to DATAFINAL with a CONTACTB and VALORENCARGO. The Pk list ends in DATAINICIAL, and
// the Ix list of company and DATAINICIAL serves a company's reads by period.
void EncargoItemAlocacao(TCatalogo &c, const char *tabela, const char *dimensao)
{
    Tab(c, tabela)
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOPATRIMONIOOBJCTB", bi, NN)
        .C(dimensao, bi, NN)
        .C("DATAINICIAL", dt, NN)
        .C("DATAFINAL", dt, NN)
        .C("CONTACTB", bi, NN)
        .C("VALORENCARGO", dec(15, 2), NN)
        .Pk({"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", dimensao, "DATAINICIAL"})
        .Ix({"CODIGOEMPRESA", "DATAINICIAL"});
}

// PATRIMONIOOBJCTB is declared first, before the tables whose Fk calls name it through ITEM.
void ModeloItens(TCatalogo &c)
{
    // NbloqueioBem::BloquearItens locks these rows. No Gerador is declared for
    // CODIGOPATRIMONIOOBJCTB: per BloquearNumeracaoItens, the next code comes from
    // TnDMSQLDataSet::ProximoCodigo under the company's numbering lock. CODIGOPATRIMONIOOBJCTBORI
    // names another item of the same company, read through its own company-led Ix list.
    Tab(c, "PATRIMONIOOBJCTB")
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOPATRIMONIOOBJCTB", bi, NN)
        .C("CODIGOPATRIMONIOOBJ", bi, NN)
        .C("CODIGOESTAB", si, NN)
        .C("CONTACTB", bi, NN)
        .C("NUMEROITEM", bi, NN)
        .C("NUMEROADICAO", in, NN)
        .C("DATALCTOPAT", dt, NN)
        .C("CODIGOPESSOA", in)
        .C("NUMERONF", in)
        .C("QUANTIDADE", in, NN)
        .C("VALORPATRIMONIO", dec(14, 2), NN)
        .C("PERCENTENCARGO", dec(5, 2), NN)
        .C("VALORENCARGOACUM", dec(14, 2), NN)
        .C("CONTACTBENCARGO", bi)
        .C("BAIXADO", vc(1), NUL, txt("0"))
        .C("CODIGOUSUARIO", si, NN)
        .C("DATAHORAUSUARIO", ts, NN)
        .C("ORIGEMDADO", si, NN)
        .C("CODIGOPATRIMONIOOBJCTBORI", bi)
        .C("TIPOENTRADA", si)
        .C("DATAINICIALCRED", dt)
        .C("DATAFINALCRED", dt)
        .C("DACONBASECALCULO", dec(14, 2))
        .Pk(ITEM)
        .Ix({"CODIGOEMPRESA", "CODIGOESTAB", "CONTACTB", "NUMEROITEM"})
        .Ix({"CODIGOEMPRESA", "CONTACTB"})
        .Ix({"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJ"})
        .Ix({"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTBORI"})
        .Ix({"CODIGOEMPRESA", "DATALCTOPAT"});

    // The first call produces PATRIMONIOOBJCCUSTO, keyed by CODIGOCENTROCUSTO, with
    // CODIGOCENTROCUSTOORIG as its last column. The second produces PATRIMONIOOBJLFISICO by
    // CODIGOLOCALFISICO in the same layout.
    AlocacaoItem(c, "PATRIMONIOOBJCCUSTO", "CODIGOCENTROCUSTO", "CODIGOCENTROCUSTOORIG");
    AlocacaoItem(c, "PATRIMONIOOBJLFISICO", "CODIGOLOCALFISICO", "CODIGOLOCALFISICOORIG");

    // The column order is binding: statements are built from this column list.
    Tab(c, "PATRIMONIOOBJ")
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOPATRIMONIOOBJ", bi, NN)
        .C("TIPOPATRIMONIO", si, NN, 1)
        .C("DATALCTOPAT", dt, NN)
        .C("QUANTIDADE", in, NN)
        .C("VALORPATRIMONIO", dec(14, 2), NN)
        .C("DACONCREDITO", si, NN, 1)
        .C("DACONBASECALCULO", dec(14, 2))
        .C("NUMEROCHAP", vc(15))
        .C("DATAGARANTIA", dt)
        .C("DESCRPATRIMONIO", vc(300), NN)
        .C("DATAINICIALCRED", dt)
        .C("DATAFINALCRED", dt)
        .Pk({"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJ"});

    // Each row gives an item a PERCENTUAL from DATAINICIAL to DATAFINAL. The Pk list allows one
    // row per item and start date.
    Tab(c, "PATRIMONIOOBJPERC")
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOPATRIMONIOOBJCTB", bi, NN)
        .C("DATAINICIAL", dt, NN)
        .C("DATAFINAL", dt, NN)
        .C("PERCENTUAL", dec(5, 2), NN)
        .Pk({"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "DATAINICIAL"})
        .Fk(ITEM, "PATRIMONIOOBJCTB", ITEM, Cascata);

    // Periods are stored per company by DATAINICIAL. A second Ix list on DATAFINAL lets a period
    // be found from either end.
    Tab(c, "PERIODOAPURADOPAT")
        .C("CODIGOEMPRESA", si, NN)
        .C("DATAINICIAL", dt, NN)
        .C("DATAFINAL", dt, NN)
        .C("CODIGOUSUARIO", si, NN)
        .C("DATAHORAUSUARIO", ts, NN)
        .Pk({"CODIGOEMPRESA", "DATAINICIAL"})
        .Ix({"CODIGOEMPRESA", "DATAFINAL"});

    // SEQ numbers an item's write-offs. Each row keeps both the QUANTIDADE and VALORPATRIMONIO
    // pair and the QUANTIDADEBAIXA and VALORBAIXA pair, passed the same sizes.
    Tab(c, "PATRIMONIOOBJBAIXA")
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOESTAB", si, NN)
        .C("CODIGOPATRIMONIOOBJCTB", bi, NN)
        .C("CONTACTB", bi, NN)
        .C("SEQ", si, NN)
        .C("TIPOBAIXA", si, NN)
        .C("DATABAIXA", dt, NN)
        .C("QUANTIDADE", in, NN)
        .C("VALORPATRIMONIO", dec(14, 2), NN)
        .C("QUANTIDADEBAIXA", in, NN)
        .C("VALORBAIXA", dec(14, 2), NN)
        .C("SUMARIABAIXA", vc(100))
        .C("CODIGOUSUARIO", si, NN)
        .C("DATAHORAUSUARIO", ts, NN)
        .C("ORIGEMDADO", si, NN)
        .C("BAIXA", si)
        // The item's credit end before this write-off, put back by its cancellation.
        .C("DATAFINALCREDANT", dt)
        .Pk({"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "SEQ"})
        .Ix({"CODIGOEMPRESA", "DATABAIXA"})
        .Fk(ITEM, "PATRIMONIOOBJCTB", ITEM, Cascata);

    {
        // The column order is binding: rows are copied by position.
        Tab t(c, "TABELACTBPAT");
        // These three columns come before every role column, so a positional copy sees them first.
        // They are also the whole Pk list declared after the loop.
        t.C("CODIGOEMPRESA", si, NN).C("CONTACTB", bi, NN).C("CODIGOESTAB", si, NN);
        // Papel groups the three column names that one role adds: account, history code and
        // complement.
        struct Papel { const char *conta, *historico, *complemento; };
        // There are twelve roles of three columns each, added in array order. Together with the
        // three leading columns that makes 3 + 12 × 3 = 39 columns. Inserting or reordering an
        // entry shifts every later position.
        static const Papel papeis[] = {
            {"CONTACTBDEBENC", "CODIGOHISTCTBDEBENC", "COMPLHISTCTBDEBENC"},
            {"CONTACTBCREDENC", "CODIGOHISTCTBCREDENC", "COMPLHISTCTBCREDENC"},
            {"CONTACTBREAVCUSTO", "CODIGOHISTCTBREAVCUSTO", "COMPLHISTCTBREAVCUSTO"},
            {"CONTACTBVENDACUSTO", "CODIGOHISTCTBVENDACUSTO", "COMPLHISTCTBVENDACUSTO"},
            {"CONTACTBPERDACUSTO", "CODIGOHISTCTBPERDACUSTO", "COMPLHISTCTBPERDACUSTO"},
            {"CONTACTBBAIXAENC", "CODIGOHISTCTBBAIXAENC", "COMPLHISTCTBBAIXAENC"},
            {"CONTACTBTRANSFENCFILIAIS", "CODIGOHISTCTBTRANSFENC", "COMPLHISTCTBTRANSFENC"},
            {"CONTACTBTRANSFCUSTOFILIAIS", "CODIGOHISTCTBTRANSFCUSTO", "COMPLHISTCTBTRANSFCUSTO"},
            {"CONTACTBDEBITOPIS", "CODIGOHISTCTBDEBITOPIS", "COMPLHISTCTBDEBITOPIS"},
            {"CONTACTBDEBITOCOFINS", "CODIGOHISTCTBDEBITOCOFINS", "COMPLHISTCTBDEBITOCOFINS"},
            {"CONTACTBCREDITOPIS", "CODIGOHISTCTBCREDITOPIS", "COMPLHISTCTBCREDITOPIS"},
            {"CONTACTBCREDITOCOFINS", "CODIGOHISTCTBCREDITOCOFINS", "COMPLHISTCTBCREDITOCOFINS"},
        };
        // Each role appends its account as bi, its history as si and its complement as vc(300), in
        // that order. The order within a role is as binding as the order of the roles.
        for (const Papel &p : papeis)
            t.C(p.conta, bi).C(p.historico, si).C(p.complemento, vc(300));
        t.Pk({"CODIGOEMPRESA", "CONTACTB", "CODIGOESTAB"});
    }

    // CODIGOEMPRESA is passed `in` here, while every other table passes si. The Pk list is the
    // company plus CODIGOPATRIMONIOOBJCTBORI, so each source item appears in one row at most.
    Tab(c, "PATRIMONIOOBJGRUPO")
        .C("CODIGOEMPRESA", in, NN)
        .C("CODIGOPATRIMONIOOBJCTB", bi, NN)
        .C("CODIGOPATRIMONIOOBJCTBORI", bi, NN)
        .Pk({"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTBORI"})
        .Fk(ITEM, "PATRIMONIOOBJCTB", ITEM, Cascata)
        // A source stays while its merge does: the cancellation gives it back.
        .Fk({"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTBORI"}, "PATRIMONIOOBJCTB", ITEM, Restrito);

    // Item-level rows carry CONTACTB, VALORENCARGO, VALORPATRIMONIO, QUANTIDADE and CODIGOESTAB
    // per DATAINICIAL. The two Ix lists serve company reads by date and by account and date.
    Tab(c, "PATRIMONIOENCCTB")
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOPATRIMONIOOBJCTB", bi, NN)
        .C("CONTACTB", bi, NN)
        .C("DATAINICIAL", dt, NN)
        .C("DATAFINAL", dt, NN)
        .C("VALORENCARGO", dec(15, 2), NN)
        .C("VALORPATRIMONIO", dec(15, 2), NN)
        .C("QUANTIDADE", in, NN)
        .C("CODIGOESTAB", si, NN)
        .Pk({"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "DATAINICIAL"})
        .Ix({"CODIGOEMPRESA", "DATAINICIAL"})
        .Ix({"CODIGOEMPRESA", "CONTACTB", "DATAINICIAL"});
    // These are the cost-centre and physical-location levels beneath PATRIMONIOENCCTB. They use
    // the same dimension column names as the two AlocacaoItem tables.
    EncargoItemAlocacao(c, "PATRIMONIOENCCCUSTO", "CODIGOCENTROCUSTO");
    EncargoItemAlocacao(c, "PATRIMONIOENCLFISICO", "CODIGOLOCALFISICO");
}

void Visoes(TCatalogo &c)
{
    // The view appends one TVisao to c.Visoes. Because it uses LEFT JOIN, every
    // PATBEMDOCUMENTOFISCAL row appears even when LCTODOCUMENTOFISCAL has no matching document,
    // and all D columns are then null.
    c.Visoes << TVisao{
        QStringLiteral("PATBEMDOCUMENTOFISCALCOMP"),
        QStringLiteral("SELECT L.CODIGOBEM, L.CODIGODOCUMENTOFISCAL, D.CODIGOPESSOA, D.NUMERONF, D.ESPECIENF,\n"
                       "       D.SERIENF, D.SUBSERIENF, D.DATALCTO, D.VALORCONTABIL, D.EMITENTENF, D.CDMODELO,\n"
                       "       D.CHAVENFE, L.TIPODOCUMENTO\n"
                       "  FROM PATBEMDOCUMENTOFISCAL L\n"
                       "  LEFT JOIN LCTODOCUMENTOFISCAL D ON D.CODIGODOCUMENTOFISCAL = L.CODIGODOCUMENTOFISCAL")};
}

// Construir runs the sections in this order. Movimentos names PATBEMCONTACONTABIL, which
// RegistroBens has already declared, and ModeloItens declares PATRIMONIOOBJCTB before the item
// tables that name it.
void Construir(TCatalogo &c)
{
    ConfiguracaoEmpresa(c);
    RegistroBens(c);
    Movimentos(c);
    LocaisEGrupos(c);
    ModeloItens(c);
    Visoes(c);
}

} // namespace

// Construir is handed to VEXA_CATALOGO under the name Patrimonio. Every function in the anonymous
// namespace is reachable only through it.
VEXA_CATALOGO(Patrimonio, Construir);
