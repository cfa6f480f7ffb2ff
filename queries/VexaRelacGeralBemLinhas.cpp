/*
 * Writes the lines of one pass of the general asset list into a result dataset. GerarPasso builds
 * a TPasso over rows already sorted by Antes. Gerar opens the first branch, related account and
 * allocation, writes the opening titles, and then walks the rows in one of two ways. The analytic
 * walk writes a title, an asset line and an asset total for each asset; the synthetic walk writes
 * one line per allocation. Whenever the branch, related account or allocation code changes, the
 * open totals are closed and new titles are opened. Every line is built in one reused TnLinhaCarga
 * row: Nova clears it, columns are set by their TColuna index and CarregarLinha loads it.
 */
#include "VexaRelacGeralBemLinhas.h"

#include "Nutil.h"
#include "TVexaServicos.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnProgresso.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace VexaRelacGeralBem {

namespace {

// The display mask shared by every money and percentage column in Colunas.
const QString FormatoValor = QStringLiteral("#,##0.00");

// The fields in declaration order.
const TnColunaResultado Colunas[] = {
    {.Nome = QStringLiteral("CODIGOESTAB"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Filial"), .Visivel = false},
    {.Nome = QStringLiteral("CODIGOCONTA"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Código Alocação"),
     .Visivel = false},
    {.Nome = QStringLiteral("CONTACTBREL"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Conta Contábil")},
    {.Nome = QStringLiteral("CODIGOBEM"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Chave do Lançamento")},
    {.Nome = QStringLiteral("NUMEROBEM"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Número do Bem")},
    {.Nome = QStringLiteral("SITUACAO"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Situação")},
    {.Nome = QStringLiteral("DATASITUACAO"), .Tipo = ftDate, .Rotulo = QStringLiteral("Data Situação")},
    {.Nome = QStringLiteral("ADICAO"), .Tipo = ftSmallint, .Rotulo = QStringLiteral("Adição")},
    {.Nome = QStringLiteral("CHAPEIRA"), .Tamanho = 20, .Rotulo = QStringLiteral("Chapeira")},
    {.Nome = QStringLiteral("DESCRICAO"), .Tamanho = 300, .Rotulo = QStringLiteral("Descrição")},
    {.Nome = QStringLiteral("QUANTIDADE"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Quantidade")},
    {.Nome = QStringLiteral("DATAAQUISICAO"), .Tipo = ftDateTime, .Rotulo = QStringLiteral("Data Aquisição")},
    {.Nome = QStringLiteral("VALAQUISICAO"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Valor Aquisição"),
     .Formato = FormatoValor},
    {.Nome = QStringLiteral("ENCACUMULADO"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Encargo Acumulado"),
     .Formato = FormatoValor},
    {.Nome = QStringLiteral("ENCPERIODO"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Encargo Período"),
     .Formato = FormatoValor},
    {.Nome = QStringLiteral("VALRESIDUAL"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Valor Residual"),
     .Formato = FormatoValor},
    {.Nome = QStringLiteral("PERCENTUALENC"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Percentual Encargo"),
     .Formato = FormatoValor},
    {.Nome = QStringLiteral("QUOTAMENSAL"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Quota Mensal"),
     .Formato = FormatoValor},
    {.Nome = QStringLiteral("PERCDEPRECIADO"), .Tipo = ftFloat, .Rotulo = QStringLiteral("% Depreciado"),
     .Formato = FormatoValor},
    {.Nome = QStringLiteral("DESCTIPODEPRECIACAO"), .Tamanho = 50, .Rotulo = QStringLiteral("Parâmetro")},
    {.Nome = QStringLiteral("VALTIPODEPRECIACAO"), .Tamanho = 50, .Rotulo = QStringLiteral("Valor Parâmetro")},
    {.Nome = QStringLiteral("TIPOREGISTRO"), .Tipo = ftSmallint, .Rotulo = QStringLiteral("Tipo Registro"),
     .Visivel = false},
    {.Nome = QStringLiteral("DATAGARANTIA"), .Tipo = ftDate, .Rotulo = QStringLiteral("Data Garantia")},
    {.Nome = QStringLiteral("NUMEROCHAPEIRA"), .Tamanho = 15, .Rotulo = QStringLiteral("Número Chapeira")},
    {.Nome = QStringLiteral("NUMERONF"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Número NF")},
    {.Nome = QStringLiteral("ESPECIENF"), .Tamanho = 8, .Rotulo = QStringLiteral("Espécie NF")},
    {.Nome = QStringLiteral("SERIENF"), .Tamanho = 4, .Rotulo = QStringLiteral("Série NF")},
    {.Nome = QStringLiteral("DATALCTO"), .Tipo = ftDate, .Rotulo = QStringLiteral("Data NF")},
    {.Nome = QStringLiteral("VALORCONTABIL"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Valor NF Venda"),
     .Formato = FormatoValor},
    {.Nome = QStringLiteral("EhTotalBem"), .Tipo = ftBoolean, .Rotulo = QStringLiteral("Total Bem"), .Visivel = false},
    {.Nome = QStringLiteral("CODIGOPESSOA"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Fornecedor")},
    {.Nome = QStringLiteral("NOMEPESSOA"), .Tamanho = 150, .Rotulo = QStringLiteral("Nome Fornecedor")},
    {.Nome = QStringLiteral("INSCRFEDERAL"), .Tamanho = 20, .Rotulo = QStringLiteral("Inscrição Federal")},
    {.Nome = QStringLiteral("CODIGOFAMILIA"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Grupo")},
    {.Nome = QStringLiteral("DESCRICAOFAMILIA"), .Tamanho = 50, .Rotulo = QStringLiteral("Descrição Grupo")},
    {.Nome = QStringLiteral("PERIODO"), .Tipo = ftDate, .Rotulo = QStringLiteral("Período")},
    {.Nome = QStringLiteral("CODIGOCENTROCUSTO"), .Tipo = ftLargeint, .Rotulo = QStringLiteral("Centro de Custo")},
    {.Nome = QStringLiteral("CODIGOLOCALFISICO"), .Tipo = ftLargeint, .Rotulo = QStringLiteral("Local Físico")},
};

// The columns of a line, in the order of Colunas.
enum TColuna {
    // Each value is the index of a column in TnLinhaCarga, so it must sit at the same place as its
    // field in Colunas; cColunas is their count.
    cCodigoEstab, cCodigoConta, cContaCtbRel, cCodigoBem, cNumeroBem, cSituacao, cDataSituacao, cAdicao, cChapeira,
    cDescricao, cQuantidade, cDataAquisicao, cValAquisicao, cEncAcumulado, cEncPeriodo, cValResidual, cPercentualEnc,
    cQuotaMensal, cPercDepreciado, cDescTipo, cValTipo, cTipoRegistro, cDataGarantia, cNumeroChapeira, cNumeroNF,
    cEspecieNF, cSerieNF, cDataLcto, cValorContabil, cEhTotalBem, cCodigoPessoa, cNomePessoa, cInscrFederal,
    cCodigoFamilia, cDescricaoFamilia, cPeriodo, cCodigoCentroCusto, cCodigoLocalFisico, cColunas
};
// Adding a field to Colunas without its enum value (or the reverse) fails to compile here, instead
// of shifting every later column.
static_assert(cColunas == std::size(Colunas));

// One pass: the open groups, the five totals and the seen-asset keys. Each line
// is written, one value per column, in a row of the fast load (TnLinhaCarga),
// then loaded into the dataset.
class TPasso {
public:
    // Holds references to the charges and options, so they must outlive the pass. FRecuo indents
    // the allocation titles and totals by four spaces only when related accounts are listed.
    // FFimMes is the last day of FimPasso's month.
    TPasso(TnClientDataSet *destino, const TRelacGeralEncargos &acumulado, const TRelacGeralEncargos &periodo,
           const TRelacGeralOpcoes &o)
        : FAcumulado(acumulado), FPeriodo(periodo), O(o),
          FRecuo(o.RelacionarContaCtb ? QStringLiteral("    ") : QString()),
          FFimMes(Nutil::EndOfTheMonth(o.FimPasso)), FDestino(destino), FLinha(destino)
    {
    }

    // Requires a non-empty linhas, since front() is read unchecked; GerarPasso only calls it with
    // rows.
    void Gerar(const std::vector<const TRelacGeralLinha *> &linhas, TnProgresso *progresso)
    {
        const TRelacGeralLinha &primeira = *linhas.front();
        // FVistos gets one flag per allocation index, up to the highest Alocacao + 1, so every row
        // indexes in range. For example, Alocacao values 0, 2, 2 give three flags, all clear.
        int alocacoes = 0;
        for (const TRelacGeralLinha *r : linhas)
            alocacoes = std::max(alocacoes, r->Alocacao + 1);
        FVistos.assign(size_t(alocacoes), 0);
        // The break keys start from the first row, so that row matches them and no empty totals
        // are written before it.
        AbrirConta(primeira);
        AbrirEstab(primeira);
        if (O.RelacionarContaCtb)
            AbrirContaRel(primeira);
        // The branch title is written only when several branches are listed. The allocation title
        // (kind 2) is left to Analitico; the synthetic list has none.
        if (O.MultiEstab)
            Titulo(0, primeira);
        if (O.RelacionarContaCtb)
            Titulo(1, primeira);
        if (O.Analitico)
            Analitico(linhas, progresso);
        else
            Sintetico(linhas);
    }

private:
    const TRelacGeralEncargos &FAcumulado;
    const TRelacGeralEncargos &FPeriodo;
    const TRelacGeralOpcoes &O;
    const QString FRecuo;
    // The asset lines' PERIODO.
    const QDate FFimMes;
    TnClientDataSet *FDestino;
    TnLinhaCarga FLinha;
    // By TRelacGeralLinha::Alocacao: whether the allocation is in the totals.
    std::vector<quint8> FVistos;
    // FTotalBem covers one asset, FTotalConta one allocation code, FTotalContaRel one related
    // account, FTotalEstab one branch and FTotalPeriodo the whole pass.
    TRecTotal FTotalEstab, FTotalBem, FTotalConta, FTotalContaRel, FTotalPeriodo;
    int FOldEstab = 0;
    // The keys of the groups now open; the loops compare each row against them to find a break.
    qint64 FOldConta = 0, FOldContaRel = 0, FOldBem = 0;
    QString FOldDescEstab, FOldDescConta, FOldDescContaRel;

    // A row without charges (Encargo -1) counts 0; any other value indexes the book's vector
    // directly.
    double Acumulado(const TRelacGeralLinha &r) const
    {
        return r.Encargo >= 0 ? FAcumulado[size_t(r.Encargo)] : 0.0;
    }
    double Periodo(const TRelacGeralLinha &r) const { return r.Encargo >= 0 ? FPeriodo[size_t(r.Encargo)] : 0.0; }

    using TLinha = TnLinhaCarga;
    // The next line, every column null.
    TLinha &Nova()
    {
        // The same object is returned every time, so a line must be loaded before the next call to
        // Nova.
        FLinha.Limpar();
        return FLinha;
    }

    // True when the row's allocation was met before (a further purchase
    // document); else it is registered now.
    bool EhMesmaAlocacao(const TRelacGeralLinha &r)
    {
        // Rows of one allocation share Alocacao, one row per purchase document. For allocation 5
        // with two documents, the first row sets the flag and returns false; the second returns
        // true, so it stays out of the totals.
        quint8 &visto = FVistos[size_t(r.Alocacao)];
        if (visto)
            return true;
        visto = 1;
        return false;
    }
    // Whether row b goes on with row a's asset in the same group (branch,
    // related account, allocation code): the asset's total waits for its last.
    bool MesmoGrupoDoBem(const TRelacGeralLinha &a, const TRelacGeralLinha &b) const
    {
        // Antes keeps these rows adjacent. The related account counts only when relating, matching
        // the key Antes sorts by.
        return a.NumeroBem == b.NumeroBem && a.Adicao == b.Adicao && a.CodigoEstab == b.CodigoEstab
               && a.CodigoConta == b.CodigoConta && (!O.RelacionarContaCtb || a.ContaCtbRel == b.ContaCtbRel);
    }

    QString TituloEstab(const TRelacGeralLinha &r) const
    {
        // The branch code in four digits: branch 7 gives "Filial 0007 - " and then the nickname,
        // or nothing after the dash when no ApelidoEstab function is set.
        return QStringLiteral("Filial ") + Nutil::FormatFloat(QStringLiteral("0000"), r.CodigoEstab)
               + QStringLiteral(" - ") + (O.ApelidoEstab ? O.ApelidoEstab(r.CodigoEstab) : QString());
    }
    QString TituloConta(const TRelacGeralLinha &r) const
    {
        return FRecuo + O.DescAlocacao + QStringLiteral(": ") + r.ClassifConta + QStringLiteral(" - ")
               + QString::number(r.CodigoConta) + QStringLiteral(" - ") + r.DescrConta;
    }

    // Together with AbrirContaRel and AbrirEstab, this stores both the break key and the caption a
    // later total shows. A total therefore names the group being closed, not the new row's group.
    void AbrirConta(const TRelacGeralLinha &r)
    {
        FOldConta = r.CodigoConta;
        FOldDescConta = QString::number(r.CodigoConta) + QStringLiteral(" - ") + r.DescrConta;
    }
    void AbrirContaRel(const TRelacGeralLinha &r)
    {
        FOldContaRel = r.ContaCtbRel;
        FOldDescContaRel = QString::number(r.ContaCtbRel) + QStringLiteral(" - ") + r.DescrContaRel;
    }
    void AbrirEstab(const TRelacGeralLinha &r)
    {
        FOldEstab = r.CodigoEstab;
        FOldDescEstab = TituloEstab(r);
    }

    // tipo 0 is the branch title, 1 the related-account title and any other value the allocation
    // title; tipo is also written as TIPOREGISTRO.
    void Titulo(int tipo, const TRelacGeralLinha &r)
    {
        TLinha &l = Nova();
        l.Inteiro(cCodigoEstab, r.CodigoEstab);
        l.Real(cCodigoConta, r.CodigoConta);
        if (O.RelacionarContaCtb)
            l.Real(cContaCtbRel, r.ContaCtbRel);
        switch (tipo) {
        case 0: l.Texto(cDescricao, TituloEstab(r)); break;
        case 1:
            l.Texto(cDescricao, QStringLiteral("Conta Contábil: ") + r.ClassifContaRel + QStringLiteral(" - ")
                                    + QString::number(r.ContaCtbRel) + QStringLiteral(" - ") + r.DescrContaRel);
            break;
        default: l.Texto(cDescricao, TituloConta(r)); break;
        }
        l.Inteiro(cTipoRegistro, tipo);
        FDestino->CarregarLinha(FLinha);
    }

    void Total(int tipo, TRecTotal &total, const QString &descricao)
    {
        // The caption is set after LinhaTotal has already cleared the total; the row still holds
        // the values it wrote.
        LinhaTotal(tipo, total, false).Texto(cDescricao, descricao);
        FDestino->CarregarLinha(FLinha);
    }
    // A total line but for its text; the total starts again.
    TLinha &LinhaTotal(int tipo, TRecTotal &total, bool totalBem)
    {
        // The key columns come from the Old* fields, that is, from the group being closed.
        // NUMEROBEM is the last asset added, not a sum.
        TLinha &l = Nova();
        l.Inteiro(cTipoRegistro, tipo);
        l.Inteiro(cAdicao, 9999);
        l.Logico(cEhTotalBem, totalBem);
        l.Real(cCodigoConta, FOldConta);
        if (O.RelacionarContaCtb)
            l.Real(cContaCtbRel, FOldContaRel);
        l.Inteiro(cCodigoEstab, FOldEstab);
        l.Real(cValAquisicao, total.ValAquisicao);
        l.Real(cValResidual, total.ValResidual);
        l.Real(cEncAcumulado, total.EncAcumulado);
        l.Real(cEncPeriodo, total.EncPeriodo);
        l.Real(cNumeroBem, total.NUMEROBEM);
        // Resetting after writing makes each total cover only the group just closed.
        total = TRecTotal();
        return l;
    }
    // The total of the asset of row r (FOldBem), its caption made once for every pass.
    void TotalBem(const TRelacGeralLinha &r)
    {
        // Made on the first pass only; the field is mutable, so later passes reuse it. FOldBem
        // must already hold this row's asset number, which Analitico sets before the call. Asset
        // 42 gives "0000000042".
        if (r.TextoTotalBem.isNull()) {
            // The asset number in ten digits, as the mask "0000000000" writes a whole number.
            const QString numero = FOldBem >= 0 ? QString::number(FOldBem).rightJustified(10, QLatin1Char('0'))
                                                : Nutil::FormatFloat(QStringLiteral("0000000000"), double(FOldBem));
            r.TextoTotalBem = FRecuo + QStringLiteral("*** Total Bem ") + numero;
        }
        LinhaTotal(3, FTotalBem, true).Texto(cDescricao, r.TextoTotalBem);
        FDestino->CarregarLinha(FLinha);
    }
    void TotalConta()
    {
        // FOldDescConta is "code - description" of the allocation being closed, stored by
        // AbrirConta.
        Total(4, FTotalConta, FRecuo + QStringLiteral("*** Total ") + O.DescAlocacao + QLatin1Char(' ') + FOldDescConta);
    }
    void TotalContaRel()
    {
        // Uses the related account stored by AbrirContaRel, not the current row's.
        Total(5, FTotalContaRel, QStringLiteral("*** Total Conta Contábil ") + FOldDescContaRel);
    }
    void TotalEstab() { Total(6, FTotalEstab, QStringLiteral("*** Total ") + FOldDescEstab); }
    void TotalPeriodo()
    {
        // The text shows the whole run's dates, not the pass's, although the total covers only
        // this pass.
        Total(7, FTotalPeriodo,
              QStringLiteral("*** Total Periodo ") + O.DataInicial.toString(QStringLiteral("dd/MM/yyyy"))
                  + QStringLiteral(" a ") + O.DataFinal.toString(QStringLiteral("dd/MM/yyyy")));
    }

    // The residual adds acquisition value less accumulated charge. For 1000 acquired and 250
    // accumulated, 750 is added.
    void Somar(TRecTotal &t, const TRelacGeralLinha &r, double acumulado, double periodo) const
    {
        t.ValAquisicao += r.ValAquisicao;
        t.ValResidual += r.ValAquisicao - acumulado;
        t.EncAcumulado += acumulado;
        t.EncPeriodo += periodo;
        t.NUMEROBEM = double(r.NumeroBem);
    }

    // The parameter's value text, one per distinct value of the pass, kept by
    // the row for the next passes.
    const QString &ValTipo(const TRelacGeralLinha &r)
    {
        // The text is cached on the row for later passes. Within a pass, FValTipo makes
        // ValTipoDepreciacao run once per distinct parameter set.
        if (!r.TextoValTipo.isNull())
            return r.TextoValTipo;
        const auto chave = std::make_tuple(r.TipoDepreciacao, r.PercentualEncargo, r.VidaUtil,
                                           r.ProducaoTotalUnidades, r.UnidadeMedida);
        auto it = FValTipo.find(chave);
        if (it == FValTipo.end())
            it = FValTipo.emplace(chave, ValTipoDepreciacao(r)).first;
        r.TextoValTipo = it->second;
        return r.TextoValTipo;
    }
    // The key holds every input ValTipoDepreciacao reads, so equal keys always give the same text.
    std::map<std::tuple<int, double, int, double, QString>, QString> FValTipo;

    // Every row gets its own asset line, including repeated document rows of an allocation; only
    // the totals skip those.
    void LinhaBem(const TRelacGeralLinha &r, double acumulado, double periodo)
    {
        TLinha &l = Nova();
        l.Inteiro(cTipoRegistro, 3);
        l.Logico(cEhTotalBem, false);
        l.Data(cPeriodo, FFimMes);
        l.Inteiro(cCodigoEstab, r.CodigoEstab);
        l.Real(cCodigoConta, r.CodigoConta);
        if (O.RelacionarContaCtb)
            l.Real(cContaCtbRel, r.ContaCtbRel);
        l.Real(cCodigoBem, r.CodigoBem);
        l.Real(cNumeroBem, r.NumeroBem);
        l.Inteiro(cSituacao, r.Situacao);
        l.Data(cDataSituacao, r.DataSituacao);
        l.Inteiro(cAdicao, r.Adicao);
        // The tag is padded on the left with spaces to 15 characters, once per row.
        if (r.ChapeiraPreenchida.isNull())
            r.ChapeiraPreenchida = Nutil::PreencherEsquerda(r.NumeroChapeira, 15, QLatin1Char(' '));
        l.Texto(cChapeira, r.ChapeiraPreenchida);
        l.Texto(cDescricao, r.Descricao);
        l.Real(cQuantidade, r.Quantidade);
        // DataAquisicao stays null when the row has no date, because the pointer is null then.
        if (r.InicioDiaAquisicao)
            l.Valor(cDataAquisicao, *r.InicioDiaAquisicao);
        l.Real(cValAquisicao, r.ValAquisicao);
        l.Real(cEncAcumulado, acumulado);
        l.Real(cEncPeriodo, periodo);
        // With 1000 acquired and 250 accumulated, the residual is 750 and PercDepreciado is 25.
        l.Real(cValResidual, r.ValAquisicao - acumulado);
        l.Real(cPercentualEnc, r.PercentualEncargo);
        l.Real(cQuotaMensal, CotaMensal(r, periodo));
        // Nothing left (an allocation a sale emptied, listed for its charges): 0.
        l.Real(cPercDepreciado, r.ValAquisicao != 0 ? acumulado * 100 / r.ValAquisicao : 0.0);
        l.Texto(cDescTipo, DescTipoDepreciacao(r.TipoDepreciacao));
        l.Texto(cValTipo, ValTipo(r));
        l.Data(cDataGarantia, r.DataGarantia);
        l.Texto(cNumeroChapeira, r.NumeroChapeira);
        // The optional source values below leave their columns null when absent.
        if (r.NumeroNF)
            l.Real(cNumeroNF, *r.NumeroNF);
        l.Texto(cEspecieNF, r.EspecieNF);
        l.Texto(cSerieNF, r.SerieNF);
        l.Data(cDataLcto, r.DataLcto);
        if (r.ValorContabil)
            l.Real(cValorContabil, *r.ValorContabil);
        if (r.CodigoPessoa)
            l.Inteiro(cCodigoPessoa, *r.CodigoPessoa);
        l.Texto(cNomePessoa, r.NomePessoa);
        l.Texto(cInscrFederal, r.InscrFederal);
        if (r.CodigoFamilia)
            l.Inteiro(cCodigoFamilia, *r.CodigoFamilia);
        l.Texto(cDescricaoFamilia, r.DescricaoFamilia);
        if (r.CodigoCentroCusto)
            l.Inteiro(cCodigoCentroCusto, *r.CodigoCentroCusto);
        if (r.CodigoLocalFisico)
            l.Inteiro(cCodigoLocalFisico, *r.CodigoLocalFisico);
        FDestino->CarregarLinha(FLinha);
    }

    // Breaks are checked from the outermost level. A branch change (only with MultiEstab) closes
    // the allocation, related account and branch and reopens all three titles. Otherwise a
    // related-account change closes the allocation and related account. Otherwise an allocation
    // change closes the allocation alone.
    void Analitico(const std::vector<const TRelacGeralLinha *> &linhas, TnProgresso *progresso)
    {
        // The first allocation title; the branch and related-account titles were already written
        // by Gerar.
        Titulo(2, *linhas.front());
        if (progresso)
            progresso->ConfigurarProgressoTotal(int(linhas.size()), QStringLiteral("Carregando Dados..."));
        const size_t n = linhas.size();
        for (size_t i = 0; i < n; ++i) {
            const TRelacGeralLinha &r = *linhas[i];
            // Without MultiEstab, a branch change is not a break of its own; it is caught only if
            // the related account or allocation code also changes.
            if (r.CodigoEstab != FOldEstab && O.MultiEstab) {
                TotalConta();
                if (O.RelacionarContaCtb)
                    TotalContaRel();
                TotalEstab();
                AbrirConta(r);
                if (O.RelacionarContaCtb)
                    AbrirContaRel(r);
                AbrirEstab(r);
                Titulo(0, r);
                if (O.RelacionarContaCtb)
                    Titulo(1, r);
                Titulo(2, r);
            } else if (O.RelacionarContaCtb && r.ContaCtbRel != FOldContaRel) {
                TotalConta();
                TotalContaRel();
                AbrirConta(r);
                AbrirContaRel(r);
                Titulo(1, r);
                Titulo(2, r);
            } else if (r.CodigoConta != FOldConta) {
                TotalConta();
                AbrirConta(r);
                Titulo(2, r);
            }
            const double acumulado = Acumulado(r);
            const double periodo = Periodo(r);
            LinhaBem(r, acumulado, periodo);
            // The asset line is always written; only the first row of an allocation feeds the
            // totals.
            if (!EhMesmaAlocacao(r)) {
                if (O.MultiEstab)
                    Somar(FTotalEstab, r, acumulado, periodo);
                Somar(FTotalBem, r, acumulado, periodo);
                Somar(FTotalConta, r, acumulado, periodo);
                if (O.RelacionarContaCtb)
                    Somar(FTotalContaRel, r, acumulado, periodo);
                Somar(FTotalPeriodo, r, acumulado, periodo);
            }
            // Set before TotalBem, so its caption takes this row's asset number.
            FOldBem = r.NumeroBem;
            // The asset's total after its last row in the group.
            if (i + 1 >= n || !MesmoGrupoDoBem(r, *linhas[i + 1]))
                TotalBem(r);
            if (progresso)
                progresso->IncProgressoTotal();
        }
        // After the last row, the open groups close from the innermost outward, then the period
        // total follows.
        TotalConta();
        if (O.RelacionarContaCtb)
            TotalContaRel();
        if (O.MultiEstab)
            TotalEstab();
        TotalPeriodo();
    }

    // Writes one line per allocation, skipping the repeated document rows, with the allocation
    // title as its text. No asset or allocation totals are written; only related-account, branch
    // and period totals.
    void Sintetico(const std::vector<const TRelacGeralLinha *> &linhas)
    {
        for (const TRelacGeralLinha *linha : linhas) {
            const TRelacGeralLinha &r = *linha;
            if (r.CodigoEstab != FOldEstab && O.MultiEstab) {
                if (O.RelacionarContaCtb)
                    TotalContaRel();
                TotalEstab();
                if (O.RelacionarContaCtb)
                    AbrirContaRel(r);
                AbrirEstab(r);
                Titulo(0, r);
                if (O.RelacionarContaCtb)
                    Titulo(1, r);
            } else if (O.RelacionarContaCtb && r.ContaCtbRel != FOldContaRel) {
                TotalContaRel();
                AbrirContaRel(r);
                Titulo(1, r);
            }
            // FOldConta is kept current so that total lines carry the last allocation code.
            FOldConta = r.CodigoConta;
            if (!EhMesmaAlocacao(r)) {
                const double acumulado = Acumulado(r);
                const double periodo = Periodo(r);
                TLinha &l = Nova();
                l.Texto(cDescricao, TituloConta(r));
                if (O.RelacionarContaCtb)
                    l.Real(cContaCtbRel, r.ContaCtbRel);
                l.Real(cCodigoConta, r.CodigoConta);
                l.Inteiro(cCodigoEstab, r.CodigoEstab);
                l.Real(cCodigoBem, r.CodigoBem);
                l.Real(cValAquisicao, r.ValAquisicao);
                l.Real(cEncAcumulado, acumulado);
                l.Real(cEncPeriodo, periodo);
                l.Real(cValResidual, r.ValAquisicao - acumulado);
                // Kind 3, like asset lines, but EhTotalBem and the asset columns are left null.
                l.Inteiro(cTipoRegistro, 3);
                FDestino->CarregarLinha(FLinha);
                if (O.MultiEstab)
                    Somar(FTotalEstab, r, acumulado, periodo);
                if (O.RelacionarContaCtb)
                    Somar(FTotalContaRel, r, acumulado, periodo);
                Somar(FTotalPeriodo, r, acumulado, periodo);
            }
            FOldBem = r.NumeroBem;
        }
        if (O.RelacionarContaCtb)
            TotalContaRel();
        if (O.MultiEstab)
            TotalEstab();
        TotalPeriodo();
    }
};

} // namespace

void CriarCampos(TnClientDataSet *cds)
{
    // The columns come from Colunas in order, so TColuna indexes match the dataset's fields.
    cds->DefinirColunas(QList<TnColunaResultado>(std::begin(Colunas), std::end(Colunas)));
    // Change logging is turned off before creation; the dataset is only loaded, never edited.
    cds->SetLogChanges(false);
    cds->CreateDataSet();
}

double CotaMensal(const TRelacGeralLinha &r, double encargoPeriodo)
{
    // Type 2 is computed from acquisition value and useful life, types 3 to 5 use the period's
    // charge unchanged, and any other type uses acquisition value and rate.
    switch (r.TipoDepreciacao) {
    case 2: return TVexaServicos::CalcularQuotaMensalLinhaReta(r.ValAquisicao, r.VidaUtil);
    case 3: case 4: case 5: return encargoPeriodo;
    default: return TVexaServicos::CalcularQuotaMensalFiscal(r.ValAquisicao, r.PercentualEncargo);
    }
}

QString DescTipoDepreciacao(int tipoDepreciacao)
{
    // The label for DESCTIPODEPRECIACAO; any type outside 1 to 5 gets an empty text.
    switch (tipoDepreciacao) {
    case 1: return QStringLiteral("Taxa......:");
    case 2: case 3: case 5: return QStringLiteral("Vida Útil.:");
    case 4: return QStringLiteral("Capacidade de Produção:");
    default: return QString();
    }
}

QString ValTipoDepreciacao(const TRelacGeralLinha &r)
{
    // Type 2 with VidaUtil 60 gives "60 Meses"; type 4 gives the production total followed by the
    // unit.
    switch (r.TipoDepreciacao) {
    case 1: return Nutil::FormatFloat(QStringLiteral("0.00 %"), r.PercentualEncargo);
    case 2: case 3: case 5: return QString::number(r.VidaUtil) + QStringLiteral(" Meses");
    case 4: return Nutil::FloatToStr(r.ProducaoTotalUnidades) + QLatin1Char(' ') + r.UnidadeMedida;
    default: return QString();
    }
}

bool Antes(const TRelacGeralLinha &a, const TRelacGeralLinha &b, bool relacionarContaCtb)
{
    // Compared as tuples, field by field. Without relating, the related-account key is 0 for every
    // row, so it never splits groups. The document comes last, so an allocation's document rows
    // stay together in one order.
    const auto chave = [relacionarContaCtb](const TRelacGeralLinha &r) {
        return std::tuple(r.CodigoEstab, relacionarContaCtb ? r.ContaCtbRel : 0, r.CodigoConta, r.NumeroBem,
                          r.CodigoBem, r.CodigoAlocacao, r.Documento);
    };
    return chave(a) < chave(b);
}

void GerarPasso(TnClientDataSet *destino, const std::vector<const TRelacGeralLinha *> &linhas,
                const TRelacGeralEncargos &acumulado, const TRelacGeralEncargos &periodo,
                const TRelacGeralOpcoes &opcoes, TnProgresso *progresso)
{
    // An empty pass writes nothing at all, not even titles or a period total.
    if (!linhas.empty())
        TPasso(destino, acumulado, periodo, opcoes).Gerar(linhas, progresso);
}

} // namespace VexaRelacGeralBem
