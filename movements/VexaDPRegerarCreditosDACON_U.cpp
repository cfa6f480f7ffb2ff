#include "VexaDPRegerarCreditosDACON_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "NbloqueioBem.h"
#include "Nutildb.h"
#include "Nutilinclusao.h"
#include "TVexaServicosDACON.h"
#include "TnAcaoMenu.h"
#include "TnControleContabilizacaoPat.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "VexaLeituraEncargos.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPRegerarCreditosDACON, TVexaDPRegerarCreditosDACON::TParams);

const QList<TnParametro> &TVexaDPRegerarCreditosDACON::Parametros()
{
    static const QList<TnParametro> parametros = {
        {.Alias = QStringLiteral("pCodigoEmpresa"),
         .Tipo = TnTipoParam::Lookup,
         .Requerido = true,
         .Dicionario = QStringLiteral("CodigoEmpresa")},
        {.Alias = QStringLiteral("pCodigoBem"),
         .Tipo = TnTipoParam::Lookup,
         .Requerido = true,
         .Dicionario = QStringLiteral("CODIGOBEM"),
         .CampoLookup = QStringLiteral("CODIGOBEM"),
         .MultiplaSelecao = true},
        {.Alias = QStringLiteral("pPeriodo"),
         .Caption = QStringLiteral("Período Inicial"),
         .Tipo = TnTipoParam::MesAno,
         .Requerido = true,
         .Dicionario = QStringLiteral("DICDATAMESANO")},
    };
    return parametros;
}

TVexaDPRegerarCreditosDACON::TParams::TParams()
{
    Membro(QStringLiteral("pCodigoEmpresa"), pCodigoEmpresa);
    Membro(QStringLiteral("pCodigoBem"), pCodigoBem);
    Membro(QStringLiteral("pPeriodo"), pPeriodo);
}

TVexaDPRegerarCreditosDACON::TVexaDPRegerarCreditosDACON(QObject *parent) : TnDMPowerParam(parent)
{
    npqPowerParam->Caption = QStringLiteral("Recálculo Créditos");
    Nparametros::Declarar(*npqPowerParam, Parametros());
}

TVexaDPRegerarCreditosDACON::~TVexaDPRegerarCreditosDACON() = default;

void TVexaDPRegerarCreditosDACON::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    GetMsgTreeLista()->SetMsgExibir(true);
    // The run opens its own transaction.
    SetNaoCriarTrans(true);
}

void TVexaDPRegerarCreditosDACON::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                                   const TnConjuntoModulos &modulos) const
{
    TnDMPowerParam::GerarPrincAction(lista, onExecute, modulos);
    Nmenu::AdicionarAcoes(lista, this, onExecute, modulos,
                          {{.Categoria = QStringLiteral("50 Utilitários\\80 Dacon"),
                            .Caption = QStringLiteral("Recálculo Créditos"),
                            .Ordem = 30,
                            .Direito = false}});
}

// The inherited check does not run: the period and the posted periods are all.
void TVexaDPRegerarCreditosDACON::ValidarDado()
{
    FParams.MapearParams(npqPowerParam);
    FPeriodo = FParams.pPeriodo;
    VerificarPeriodosContabilizados();
}

void TVexaDPRegerarCreditosDACON::VerificarPeriodosContabilizados()
{
    TnControleContabilizacaoPat &periodos = ControleContabilizacaoPat();
    periodos.SetCodigoEmpresa(int(FParams.pCodigoEmpresa));
    if (periodos.PossuiContabilizacaoAposData(0, FPeriodo))
        throw EnErro(QStringLiteral("Já existem períodos contabilizados após o período informado!"));
}

std::vector<qint64> TVexaDPRegerarCreditosDACON::CarregarListaBens() const
{
    const QString sql =
        QStringLiteral("select C.CODIGOBEM from patcfgdacon C join patbem B on B.CODIGOBEM = C.CODIGOBEM "
                       "where C.TIPODACONCREDITO <> 1 and B.CODIGOEMPRESA = :pCodigoEmpresa and C.DATAFINAL > :pPeriodo")
        + Nutilinclusao::FilterInterval(QStringLiteral("C.CODIGOBEM"), FParams.pCodigoBem, Nutilinclusao::ComConector)
        + QStringLiteral(" order by C.CODIGOBEM, C.SEQ");
    std::vector<qint64> codigos;
    for (const QVariantList &l : Nutildb::ConsultarSQL(sql, {FParams.pCodigoEmpresa, FPeriodo}).Linhas)
        codigos.push_back(VexaLeituraEncargos::Inteiro(l[0]));
    return codigos;
}

void TVexaDPRegerarCreditosDACON::Executar()
{
    TnDMPowerParam::Executar();
    // The company's charges and credits stay as they are checked until the commit.
    TnTransacao transacao;
    NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), int(FParams.pCodigoEmpresa));
    VerificarPeriodosContabilizados();
    const std::vector<qint64> codigos = CarregarListaBens();
    struct TLiberarProgresso {
        std::unique_ptr<TnProgresso> &p;
        ~TLiberarProgresso() { p.reset(); }
    } liberar{FProgresso};
    FProgresso = TnProgresso::Criar(nullptr);
    const QString texto = QStringLiteral("Regerando créditos...");
    FProgresso->MostrarSimples(texto);
    FProgresso->ConfigurarProgressoTotal(int(codigos.size()), texto);

    int contador = 0;
    qint64 bemAtual = codigos.empty() ? 0 : codigos.front();
    try {
        TVexaServicosDACON::RegerarCreditosDaconBens(codigos, FPeriodo, [&](qint64 codigoBem) {
            if (contador)
                FProgresso->IncProgressoTotal(1);
            bemAtual = codigoBem;
            FProgresso->MostrarTexto(texto + QStringLiteral("Lançamento ") + QString::number(codigoBem));
            ++contador;
        });
        if (contador)
            FProgresso->IncProgressoTotal(1);
        transacao.Commit();
    } catch (...) {
        transacao.RollBack();
        RelancarComContexto(QStringLiteral("Erro ao regerar créditos para o bem ") + QString::number(bemAtual)
                            + QLatin1Char(':'));
    }
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Bens Recalculados: ") + QString::number(contador));
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Operação concluída!"));
}
