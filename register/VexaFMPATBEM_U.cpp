// The desktop's part of the asset register: the detail pages that follow the
// current asset, the tool buttons of the per-asset queries and of the two
// duplications, and the group page with the asset's group details.

#include "EnErro.h"
#include "NextensaoForm.h"
#include "Nmodos.h"
#include "Nutilformqt.h"
#include "TVexaServicosGrupo.h"
#include "TnClientDataSet.h"
#include "TnFormModelo.h"
#include "VexaDMPATBEM_U.h"
#include "Vexasfuncoes_u.h"

#include <memory>

namespace
{

// The group page of one form and the form of the asset's group details in it.
struct TPaginaGrupo {
    TnPaginaModelo *Pagina = nullptr;
    std::unique_ptr<TnFormModelo> Form;
    std::unique_ptr<TnFormModelo> Anterior;
};

void CriarPaginasDetalhes(TVexaDMPATBEM &dm, TnFormModelo *f)
{
    for (const TVexaDMPATBEM::TDetalhePagina &d : dm.DetalhesPaginas()) {
        // Each detail hangs from the asset by CODIGOBEM (not all of them have the company).
        TnFormModelo *detalhe = f->CriarDetalheEmPage(d.Classe, d.Titulo, QStringLiteral("CODIGOBEM"));
        // A detail's own details (the documents' additional values) follow the form too.
        for (const auto &p : detalhe->Paginas())
            if (p->Detalhe)
                f->AddControlCad(p->Detalhe);
        dm.AdicionarDetalhe(dm.DetalheUnRegister(d.Classe));
    }
}

void CriarBotoes(TVexaDMPATBEM &dm, TnFormModelo *f)
{
    struct TBotao {
        const char *Nome, *Caption, *Hint;
        int Imagem;
        const char *Atalho;
        std::function<void()> Executar;
    };
    const TBotao botoes[] = {
        {"actDuplicarBem", "Duplicar Bem", "Criar novos bens baseados no bem atual", 120, "Ctrl+N",
         [&dm] { dm.actDuplicarBem(); }},
        {"actExibirConsultaEncargos", "Encargos do Bem", "Consulta dos Encargos do bem", 201, "Ctrl+E",
         [&dm] { dm.ExibirConsulta(QStringLiteral("TVexaDPConsultaEncargosBem")); }},
        {"actExibirConsultaBaixas", "Baixas do Bem", "Consulta das Baixas do bem", 71, "Ctrl+B",
         [&dm] { dm.ExibirConsulta(QStringLiteral("TVexaDPConsultaBaixasBem")); }},
        {"actExibirConsultaTransferencias", "Transferências do Bem", "Consulta das Transferências do bem", 21, "Ctrl+R",
         [&dm] { dm.ExibirConsulta(QStringLiteral("TVexaDPConsultaTransferenciasBem")); }},
        {"actDuplicarAdicao", "Duplicar Adição", "Criar adições baseadas na adição atual", 10, "Ctrl+A",
         [&dm] { dm.actDuplicarAdicao(); }},
    };
    const bool adicao = Vexasfuncoes_u::EhVandra() || Vexasfuncoes_u::EhUsoInterno();
    for (const TBotao &b : botoes) {
        const QString nome = QString::fromLatin1(b.Nome);
        if (f->Acao(nome) || (nome == QLatin1String("actDuplicarAdicao") && !adicao))
            continue;
        f->CriarToolButton(QString::fromUtf8(b.Caption), QString::fromUtf8(b.Hint), b.Imagem, b.Executar,
                           QString::fromLatin1(b.Atalho))
            .Nome = nome;
    }
}

void PrepararPaginaGrupo(TVexaDMPATBEM &dm, TnFormModelo *f, TPaginaGrupo &grupo)
{
    TnClientDataSet *ds = dm.nClientDataSet();
    if (!ds->Active())
        return;
    const qint64 codigoBem = ds->IsEmpty() ? 0 : ds->FieldByName(QStringLiteral("CODIGOBEM"))->AsLargeInt();
    const qint64 codigoGrupo = ds->IsEmpty() ? 0 : ds->FieldByName(QStringLiteral("CODIGOGRUPO"))->AsLargeInt();
    if (!grupo.Pagina)
        grupo.Pagina = f->CriarPagina(dm.TITULO_GRUPO, QStringLiteral("tabGrupo"));
    // The window shows the previous asset's form until it reads the form again:
    // that form and its module are kept one preparation longer.
    grupo.Anterior.reset();
    grupo.Anterior = std::move(grupo.Form);
    TnDMClientDataSet *cadastro = ServicosGrupo().CriarCadastroGrupo(codigoBem, codigoGrupo);
    const bool campos = cadastro->nClientDataSet()->FieldCount() > 0;
    if (campos)
        grupo.Form = Nutilformqt::CriarFormModulo(cadastro);
    grupo.Pagina->Detalhe = grupo.Form.get();
    grupo.Pagina->Visivel = codigoGrupo != 0 && campos;
}

} // namespace

// The pages and buttons, outside the web modes; the details go with the form,
// after the desktop's own objects.
VEXA_EXTENSAO_FORM(TVexaDMPATBEM, [](TVexaDMPATBEM &dm, QObject *form) {
    if (TVexaDMPATBEM::ModoWeb())
        return;
    if (auto *f = qobject_cast<TnFormModelo *>(form)) {
        CriarBotoes(dm, f);
        CriarPaginasDetalhes(dm, f);
        auto grupo = std::make_shared<TPaginaGrupo>();
        // The group page lives with the form.
        QObject::connect(f, &QObject::destroyed, [grupo] {
            grupo->Form.reset();
            grupo->Anterior.reset();
        });
        dm.AoPrepararGrupo = [&dm, f, grupo] { PrepararPaginaGrupo(dm, f, *grupo); };
    }
    dm.PrepararDetalhesForm(form);
});
