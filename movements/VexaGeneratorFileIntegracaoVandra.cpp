/*
 * Feeds the generic file writer with Vandra records for one company, branch and month. The record
 * callbacks generate the sums on the first record and then step through them one per record. Each
 * step fills the five mapped fields from the current sum. Changing branch or period drops the sums
 * so the next pass regenerates them. The item-level posting choice is cached per company.
 */
#include "VexaGeneratorFileIntegracaoVandra.h"

#include "Nutil.h"
#include "TVexaServicoContabilizacaoVandra.h"
#include "TnProgresso.h"
#include "TnUtilCFGPat.h"
#include "VexaLancamento.h"

#include <QHash>

TVexaGeneratorFileIntegracaoVandra::TMapa::TMapa()
{
    Membro(QStringLiteral("Estabelecimento"), Estabelecimento);
    Membro(QStringLiteral("ContaContabil"), ContaContabil);
    Membro(QStringLiteral("CentroCusto"), CentroCusto);
    Membro(QStringLiteral("Data"), Data);
    Membro(QStringLiteral("Valor"), Valor);
}

TVexaGeneratorFileIntegracaoVandra::TVexaGeneratorFileIntegracaoVandra()
    : FContabilizacao(std::make_unique<TVexaServicoContabilizacaoVandra>())
{
    // Five fields in record order: three numbers of 8 digits, the date as YYYYMMDD, and an 11-wide
    // value with 2 decimals, zero-filled with a comma. MapearCampos then ties TMapa's members to
    // them.
    AddCampo(QStringLiteral("Estabelecimento"), TTipoCampoArquivo::Numerico, 8, 0, true);
    AddCampo(QStringLiteral("ContaContabil"), TTipoCampoArquivo::Numerico, 8, 0, true);
    AddCampo(QStringLiteral("CentroCusto"), TTipoCampoArquivo::Numerico, 8, 0, true);
    AddCampo(QStringLiteral("Data"), TTipoCampoArquivo::Data, 8, 0, true).MascaraData = QStringLiteral("YYYYMMDD");
    TCampoArquivo &valor = AddCampo(QStringLiteral("Valor"), TTipoCampoArquivo::Moeda, 11, 2, true);
    valor.Preenchimento = QLatin1Char('0');
    valor.SeparadorDecimal = QLatin1Char(',');
    FRecMapper.MapearCampos(*this);

    // Called before each record. The first call after a reset generates the sums and starts at
    // index 0; later calls advance. With three sums the calls give 0, 1, 2, then 3, which ends the
    // file with FLancamento null.
    OnNextRecord = [this](bool &mais) {
        if (Progresso)
            Progresso->IncProgressoParcial(1);
        if (FLancamentos) {
            ++FIndiceLancamento;
        } else {
            GerarLancamentosPeriodo();
            FIndiceLancamento = 0;
        }
        mais = FIndiceLancamento < FLancamentos->size();
        FLancamento = mais ? &FLancamentos->at(FIndiceLancamento) : nullptr;
    };
    OnNeedData = [this](bool &pular) {
        // No current sum means nothing to fill, so the record is skipped.
        if (!FLancamento) {
            pular = true;
            return;
        }
        if (Progresso)
            Progresso->IncProgressoParcial(QStringLiteral("Processando Lançamentos..."));
        FRecMapper.Estabelecimento->Valor = FLancamento->Estabelecimento;
        FRecMapper.ContaContabil->Valor = FLancamento->ContaContabil;
        FRecMapper.CentroCusto->Valor = FLancamento->CentroCusto;
        FRecMapper.Data->Valor = FLancamento->Data;
        FRecMapper.Valor->Valor = FLancamento->Valor;
    };
}

TVexaGeneratorFileIntegracaoVandra::~TVexaGeneratorFileIntegracaoVandra() = default;

void TVexaGeneratorFileIntegracaoVandra::SetCodigoEstab(int codigoEstab)
{
    FCodigoEstab = codigoEstab;
    FLancamentos.reset();
}

void TVexaGeneratorFileIntegracaoVandra::SetPeriodo(const QDate &periodo)
{
    FPeriodo = periodo;
    FLancamentos.reset();
}

bool TVexaGeneratorFileIntegracaoVandra::GetContabilizaItem()
{
    // The control is asked only when the company changes. FOldEmpresa starts at -1 so that the
    // first call asks.
    if (FCodigoEmpresa != FOldEmpresa) {
        ControlePat().SetCodigoEmpresa(FCodigoEmpresa);
        FContabilizaItem = ControlePat().TipoContabilizacao() == 2;
        FOldEmpresa = FCodigoEmpresa;
    }
    return FContabilizaItem;
}

QList<TLancamentoAnual> TVexaGeneratorFileIntegracaoVandra::Somar(const TGrupoLancamento &grupo, int codigoEstab,
                                                                  const QDate &data)
{
    QList<TLancamentoAnual> linhas;
    QHash<QString, int> porChave;
    for (const TVexaLancamento &l : grupo) {
        const double centro = l.Rateios.isEmpty() ? 0.0 : l.Rateios.first().CentroCusto;
        // The key joins branch, debit account and centre as text. Entries with the same three end
        // up on one line.
        const QString chave = QString::number(codigoEstab) + QLatin1Char(';') + Nutil::FloatToStr(l.ContaCtbDeb)
                              + QLatin1Char(';') + Nutil::FloatToStr(centro);
        const auto it = porChave.constFind(chave);
        if (it != porChave.constEnd()) {
            TLancamentoAnual &linha = linhas[it.value()];
            // Each repeat adds its value and rounds the total to 2 decimals: 10.10 then 5.25 give
            // one line of 15.35. The first value of a key is kept as it came.
            linha.Valor = Nutil::RoundValor(linha.Valor + l.Valor, 2);
        } else {
            // The map keeps each key's index, so lines stay in order of first appearance.
            porChave.insert(chave, int(linhas.size()));
            linhas.append({codigoEstab, l.ContaCtbDeb, centro, data, l.Valor});
        }
    }
    return linhas;
}

void TVexaGeneratorFileIntegracaoVandra::GerarLancamentosPeriodo()
{
    if (Progresso)
        Progresso->IncProgressoParcial(QStringLiteral("Gerando Lançamentos Contábeis..."));
    TGrupoLancamento grupo;
    const bool porItem = GetContabilizaItem();
    // The fiscal pass reads the month; the corporate pass uses what it read.
    FContabilizacao->DescartarMesLido();
    // Both passes add to the same group, so fiscal and corporate entries with the same key are
    // summed together. The second pass swaps the two account lists and uses type 2 with its own
    // value columns.
    FContabilizacao->GerarLancamentosComFiltro(grupo, FCodigoEmpresa, FCodigoEstab, FPeriodo, QStringLiteral("LF"),
                                               FContasFiscais, FContasSocietarias, 1, {QStringLiteral("VlrEnc")},
                                               porItem, Progresso, 1, 1);
    FContabilizacao->GerarLancamentosComFiltro(grupo, FCodigoEmpresa, FCodigoEstab, FPeriodo, QStringLiteral("LS"),
                                               FContasSocietarias, FContasFiscais, 2,
                                               {QStringLiteral("VlrEncSoc"), QStringLiteral("VlrEncJus")}, porItem,
                                               Progresso, 1, 1);
    FLancamentos = Somar(grupo, FCodigoEstab, FPeriodo);
}
