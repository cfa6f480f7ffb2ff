/*
 * Stores and finds fiscal documents in LCTODOCUMENTOFISCAL and links them to assets through
 * PATBEMDOCUMENTOFISCAL. Documents are looked up by a five-part key: person, number, kind, series
 * and subseries, with null series matched as empty. Insert and update share Dados for the column
 * values, so COLUNAS, Dados and the placeholder lists must keep the same order. A document is
 * linked to an asset from an entry key, and its removal is refused while any asset link remains.
 */
#include "TVexaServicosDocumentoFiscal.h"

#include "ErroServico.h"
#include "NmapaLinha.h"
#include "Nutil.h"
#include "NutilSQL.h"
#include "Nutildb.h"
#include "TnDMSQLDataSet.h"

namespace {

// Column order shared by the select and the insert; Dados follows it after the code.
const QString COLUNAS = QStringLiteral("CODIGODOCUMENTOFISCAL, CODIGOPESSOA, NUMERONF, ESPECIENF, SERIENF, SUBSERIENF, "
                                       "DATALCTO, VALORCONTABIL, EMITENTENF, CDMODELO, CHAVENFE");

// The key fields of a document, as bound values of CHAVE.
const QString CHAVE = QStringLiteral("CODIGOPESSOA = :pPessoa and NUMERONF = :pNumero and ESPECIENF = :pEspecie "
                                     "and coalesce(SERIENF, '') = :pSerie and coalesce(SUBSERIENF, '') = :pSubSerie");

QVariantList ValoresChave(int pessoa, qint64 numero, const QString &especie, const QString &serie,
                          const QString &subSerie)
{
    // An empty text, never NULL, so that an empty series matches.
    auto texto = [](const QString &t) { return t.isNull() ? QStringLiteral("") : t; };
    // Order matches the CHAVE placeholders :pPessoa through :pSubSerie.
    return {pessoa, numero, texto(especie), texto(serie), texto(subSerie)};
}

QVariant TextoOuNulo(const QString &texto)
{
    // A null or empty text is written as NULL, which the coalesce in CHAVE turns back into an
    // empty string for lookups.
    return texto.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(texto);
}

QVariant DataOuNula(const QDate &data)
{
    // An invalid date becomes a typed null and is written as NULL.
    return data.isValid() ? QVariant(data) : QVariant(QMetaType::fromType<QDate>());
}

// The document's columns after the code, in the order of COLUNAS.
QVariantList Dados(const TDocumentoFiscal &d)
{
    // The value is rounded to cents, and an empty EMITENTENF is stored as "T". ESPECIENF is stored
    // as given, unlike the series.
    return {d.CodigoPessoa,
            d.NumeroNF,
            d.EspecieNF,
            TextoOuNulo(d.SerieNF),
            TextoOuNulo(d.SubSerieNF),
            DataOuNula(d.DataLcto),
            Nutil::RoundValor(d.ValorContabil, 2),
            d.EmitenteNF.isEmpty() ? QStringLiteral("T") : d.EmitenteNF,
            TextoOuNulo(d.CdModelo),
            TextoOuNulo(d.ChaveNFe)};
}

} // namespace

void TVexaServicosDocumentoFiscal::CadastrarDocumentoFiscalPelaChave(int codigoEmpresa, qint64 codigoBem,
                                                                     qint64 chaveLctoFisEnt)
{
    // Found by company and entry key, whose values are formatted into the condition text as
    // integers rather than bound.
    const QVariant documento = TnDMSQLDataSet::PegarValorCampo(
        QStringLiteral("LCTOFISENT"), QStringLiteral("CODIGODOCUMENTOFISCAL"),
        QStringLiteral("CODIGOEMPRESA = ") + Nutil::ValorParaSQL(codigoEmpresa, TTipoValorSQL::Inteiro)
            + QStringLiteral(" and CHAVELCTOFISENT = ") + Nutil::ValorParaSQL(chaveLctoFisEnt, TTipoValorSQL::Inteiro));
    // No matching entry, or a null document code, means no link is made.
    if (documento.isNull())
        return;
    // Inserted without checking for an existing link, so a second call for the same pair attempts
    // a second row.
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into PATBEMDOCUMENTOFISCAL (CODIGOBEM, CODIGODOCUMENTOFISCAL, "
                                              "TIPODOCUMENTO) values (:pCodigoBem, :pCodigoDocumento, 0)"),
                               {codigoBem, documento});
}

TDocumentoFiscal TVexaServicosDocumentoFiscal::EncontrarDocumento(int codigoPessoa, qint64 numeroNF,
                                                                  const QString &especieNF, const QString &serieNF,
                                                                  const QString &subSerieNF)
{
    static const TnMapaLinha<TDocumentoFiscal> mapa{{"CODIGODOCUMENTOFISCAL", &TDocumentoFiscal::Codigo},
                                                     {"CODIGOPESSOA", &TDocumentoFiscal::CodigoPessoa},
                                                     {"NUMERONF", &TDocumentoFiscal::NumeroNF},
                                                     {"ESPECIENF", &TDocumentoFiscal::EspecieNF},
                                                     {"SERIENF", &TDocumentoFiscal::SerieNF},
                                                     {"SUBSERIENF", &TDocumentoFiscal::SubSerieNF},
                                                     {"DATALCTO", &TDocumentoFiscal::DataLcto},
                                                     {"VALORCONTABIL", &TDocumentoFiscal::ValorContabil},
                                                     {"EMITENTENF", &TDocumentoFiscal::EmitenteNF},
                                                     {"CDMODELO", &TDocumentoFiscal::CdModelo},
                                                     {"CHAVENFE", &TDocumentoFiscal::ChaveNFe}};
    // When several documents share the key, the lowest code is taken.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select ") + COLUNAS + QStringLiteral(" from LCTODOCUMENTOFISCAL where ") + CHAVE
            + QStringLiteral(" order by CODIGODOCUMENTOFISCAL"),
        ValoresChave(codigoPessoa, numeroNF, especieNF, serieNF, subSerieNF));
    // No match gives a value-initialized document.
    if (r.Linhas.isEmpty())
        return {};
    return mapa.Ligar(r).Ler(r.Linhas.first());
}

void TVexaServicosDocumentoFiscal::SalvarDocumentoFiscal(TDocumentoFiscal &documento)
{
    // A code of 0 takes the next GEN_CODIGODOCUMENTOFISCAL value and is written back to the
    // caller's object; a non-zero code is inserted as given.
    if (documento.Codigo == 0)
        documento.Codigo = Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGODOCUMENTOFISCAL"));
    // The code first, then Dados, in COLUNAS order.
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into LCTODOCUMENTOFISCAL (") + COLUNAS
                                   + QStringLiteral(") values (:pCodigo, :pPessoa, :pNumero, :pEspecie, :pSerie, "
                                                    ":pSubSerie, :pData, :pValor, :pEmitente, :pModelo, :pChave)"),
                               QVariantList{documento.Codigo} + Dados(documento));
}

void TVexaServicosDocumentoFiscal::AtualizarDocumentoFiscal(const TDocumentoFiscal &documento)
{
    // Dados first and the code last, the reverse of the insert, to follow the SET placeholders and
    // then the WHERE.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("update LCTODOCUMENTOFISCAL set CODIGOPESSOA = :pPessoa, NUMERONF = :pNumero, "
                       "ESPECIENF = :pEspecie, SERIENF = :pSerie, SUBSERIENF = :pSubSerie, DATALCTO = :pData, "
                       "VALORCONTABIL = :pValor, EMITENTENF = :pEmitente, CDMODELO = :pModelo, CHAVENFE = :pChave "
                       "where CODIGODOCUMENTOFISCAL = :pCodigo"),
        Dados(documento) + QVariantList{documento.Codigo});
}

void TVexaServicosDocumentoFiscal::AtualizarValorContabil(int codigoPessoa, qint64 numeroNF, const QString &especieNF,
                                                          const QString &serieNF, const QString &subSerieNF,
                                                          double valorContabil)
{
    // The rounded value comes first, then the key values, in placeholder order. Every document
    // matching the key is updated.
    Nutildb::ExecutarSQLDireto(QStringLiteral("update LCTODOCUMENTOFISCAL set VALORCONTABIL = :pValor where ") + CHAVE,
                               QVariantList{Nutil::RoundValor(valorContabil, 2)}
                                   + ValoresChave(codigoPessoa, numeroNF, especieNF, serieNF, subSerieNF));
}

void TVexaServicosDocumentoFiscal::RemoverDocumentoFiscal(qint64 codigoDocumentoFiscal)
{
    // Any PATBEMDOCUMENTOFISCAL row for the document refuses the removal before anything is
    // deleted.
    if (!Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATBEMDOCUMENTOFISCAL where CODIGODOCUMENTOFISCAL = :pCodigo"),
                               {codigoDocumentoFiscal})
             .Linhas.isEmpty())
        throw ErroServico(QStringLiteral("Documento fiscal vinculado a outros bens."));
    // The document's additional values are deleted before the document itself.
    Nutildb::ExecutarSQLDireto(QStringLiteral("delete from DOCUMENTOVALORADICIONAL where CODIGODOCUMENTOFISCAL = :pCodigo"),
                               {codigoDocumentoFiscal});
    Nutildb::ExecutarSQLDireto(QStringLiteral("delete from LCTODOCUMENTOFISCAL where CODIGODOCUMENTOFISCAL = :pCodigo"),
                               {codigoDocumentoFiscal});
}
